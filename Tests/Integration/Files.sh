# Shared by the program tests of the file layer, on top of Common.sh: runs of the program that end
# on SIGTERM, and the settings file of the private data home.
source "$(dirname "${BASH_SOURCE[0]}")/Common.sh"
unset DISPLAY WAYLAND_DISPLAY

settings_file() {
    echo "$XDG_DATA_HOME/Tavrel Games/Calvorin/Setting/ostrel.user.setting"
}

# Runs the program from an empty working folder of its own until it has started and for the given
# seconds more, then asks it to end with SIGTERM and gives it 10 s; sets exit_code. The output goes to $work/<name>.out.
run_and_stop() {
    local name=$1 seconds=$2
    mkdir -p "$work/cwd-$name"
    (cd "$work/cwd-$name" && exec "$program") >"$work/$name.out" 2>&1 &
    local pid=$!
    wait_for_start "$work/$name.out"
    sleep "$seconds"
    kill -TERM "$pid" 2>/dev/null
    wait_for_exit "$pid" 10
    [ -z "$(ls -A "$work/cwd-$name")" ] || fail "files were made in the working folder: $(ls -A "$work/cwd-$name")"
}

# The boxes a run raised (the headless backend writes each as "[title] text").
count_boxes() {
    grep -c '^\[\(Error\|Assert\)\]' "$1"
}

# A first run that writes the default settings file.
make_settings() {
    run_and_stop first 0.5
    [ -f "$(settings_file)" ] || fail "the first run wrote no settings file"
}

# Sets one line of the settings file: set_setting <key> <value as written in the file>.
set_setting() {
    local file
    file=$(settings_file)
    sed -i "s|^$1 .*\r\$|$1 $2\r|" "$file"
    grep -q "^$1 $2" "$file" || fail "could not set $1"
}
