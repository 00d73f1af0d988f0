#!/usr/bin/env python3
"""Chooses the precompiled prefix each header of the header check is parsed after (HeaderCheck.cmake).

    ChooseHeaderPrefixes.py <root> <header list> <prefix folder> <choice folder> -- <compiler> <flags>...

Reads the headers named in <header list> (paths relative to <root>, one a line) and follows their
includes: quoted ones, and angle ones that name a file under <root>, are ours and are followed;
every other angle include is a standard header. The files a standard header brings in are listed
once by the compiler (-M) and kept in <choice folder>/Standard, so that a second run asks only about
standard headers it has not seen. A header brings in every file of its standard headers, and the
largest prefix all of whose files (<prefix folder>/*.h.files) are among them is chosen: the prefix
brings in nothing that the header does not bring in by itself, and a missing include still fails.
Writes <choice folder>/<header>.prefix, a response file of the compiler options that load the
chosen prefix (empty where none fits), and rewrites it only when the choice changes, so that only the
headers whose choice moved are checked again.

The includes are read from the text: every header here includes unconditionally (no include inside
an #if; a header guard is #pragma once). An include the reading misses only makes the header's set
smaller, which can choose a smaller prefix but never one the header does not bring in; includes in
comments are not read.
"""

import concurrent.futures
import hashlib
import os
import re
import subprocess
import sys

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^>"]+)[>"]', re.MULTILINE)
BLOCK_COMMENT = re.compile(r"/\*.*?\*/", re.DOTALL)
LINE_COMMENT = re.compile(r"//[^\n]*")


def read_includes(path):
    with open(path, encoding="utf-8", errors="replace") as source:
        text = source.read()
    text = LINE_COMMENT.sub("", BLOCK_COMMENT.sub("", text))
    return INCLUDE.findall(text)


def depfile_files(text):
    """The files of a depfile, without the target."""
    files = set()
    for word in text.replace("\\\n", " ").split():
        if not word.endswith(":"):
            files.add(os.path.realpath(word))
    return files


def standard_files(name, compiler):
    result = subprocess.run(
        compiler + ["-M", "-MT", "standard", "-x", "c++", "-"],
        input=f"#include <{name}>\n",
        capture_output=True,
        text=True,
        check=False,
    )
    if result.returncode != 0:
        # Not a header this compiler knows: counted as bringing in nothing.
        return set()
    return depfile_files(result.stdout)


def response_file_word(text):
    """One word of a compiler response file: blanks, quotes and backslashes escaped."""
    return "".join("\\" + c if c.isspace() or c in "\\'\"" else c for c in text)


def prefix_options(prefix):
    """The options that parse a header after the precompiled prefix given (None: after none)."""
    if prefix is None:
        return ""
    # -Winvalid-pch: a prefix that cannot be loaded is a fault of the check, not a slow parse.
    return f"-include {response_file_word(prefix)} -Winvalid-pch\n"


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as old:
            if old.read() == text:
                return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".new", "w", encoding="utf-8") as new:
        new.write(text)
    os.replace(path + ".new", path)


def main(arguments):
    separator = arguments.index("--")
    root, header_list, prefix_folder, choice_folder = arguments[:separator]
    compiler = arguments[separator + 1 :]
    root = os.path.realpath(root)

    with open(header_list, encoding="utf-8") as listing:
        headers = [line.strip() for line in listing if line.strip()]

    prefixes = []
    for name in sorted(os.listdir(prefix_folder)):
        if name.endswith(".h.files"):
            with open(os.path.join(prefix_folder, name), encoding="utf-8") as listing:
                files = {os.path.realpath(line.strip()) for line in listing if line.strip()}
            prefixes.append((os.path.join(prefix_folder, name[: -len(".files")]), files))

    # Our files and the standard headers each of our files names directly.
    ours = {}
    standard = {}
    pending = [os.path.join(root, header) for header in headers]
    while pending:
        path = pending.pop()
        if path in ours:
            continue
        ours[path] = set()
        standard[path] = set()
        for kind, name in read_includes(path):
            candidates = [os.path.join(root, name)]
            if kind == '"':
                candidates.insert(0, os.path.join(os.path.dirname(path), name))
            found = next((c for c in candidates if os.path.isfile(c)), None)
            if found is not None:
                found = os.path.realpath(found)
                ours[path].add(found)
                pending.append(found)
            elif kind == "<":
                standard[path].add(name)
            # A quoted include that is not there fails the header's own parse.

    # The files of each standard header named, kept between runs of the same compiler and prefixes.
    key = hashlib.sha1("\n".join(compiler).encode())
    for prefix, files in prefixes:
        key.update("\n".join(sorted(files)).encode())
    cache = os.path.join(choice_folder, "Standard", key.hexdigest()[:16])
    os.makedirs(cache, exist_ok=True)
    names = sorted(set().union(*standard.values())) if standard else []
    files_of = {}
    missing = []
    for name in names:
        cached = os.path.join(cache, hashlib.sha1(name.encode()).hexdigest()[:16] + ".files")
        if os.path.isfile(cached):
            with open(cached, encoding="utf-8") as listing:
                files_of[name] = {line.strip() for line in listing if line.strip()}
        else:
            missing.append((name, cached))
    if missing:
        workers = max(1, min(len(missing), len(os.sched_getaffinity(0))))
        with concurrent.futures.ThreadPoolExecutor(workers) as pool:
            found = pool.map(lambda item: standard_files(item[0], compiler), missing)
            for (name, cached), files in zip(missing, found):
                files_of[name] = files
                write_if_changed(cached, "".join(f + "\n" for f in sorted(files)))

    # Each header's standard headers, through all of our files it reaches.
    for header in headers:
        path = os.path.join(root, header)
        reached = {path}
        walk = [path]
        names = set()
        while walk:
            current = walk.pop()
            names |= standard[current]
            for included in ours[current]:
                if included not in reached:
                    reached.add(included)
                    walk.append(included)
        brought = set().union(*(files_of[name] for name in names)) if names else set()
        chosen = None
        best = 0
        for prefix, files in prefixes:
            if len(files) > best and files <= brought:
                chosen = prefix
                best = len(files)
        write_if_changed(os.path.join(choice_folder, header + ".prefix"), prefix_options(chosen))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
