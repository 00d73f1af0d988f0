#!/usr/bin/env bash
# Under Xvfb with Mesa's software renderer: the automatic galaxy played on the HUD by a scripted hand.
# A click on the quick market's metal buy button buys one press of metal (the metal and the credits
# change by the press and its price at the trade's tick), Enter opens the chat entry and a typed
# line comes back into the chat window when its command executes; that frame matches the reference
# picture. Then the cursor rests on the top bar's credits and on a quick market button, whose cards
# match "HUDEconomyCard.png" and "HUDMarketCard.png" beside it, and a click on the top bar's escape
# menu button opens the menu ("--update" writes the three pictures anew).
source "$(dirname "$0")/Common.sh"

use_private_display play "$@"

reference=$2
if [ "${3:-}" = "--update" ]; then
    "$program" hud "$reference" --update || fail "the picture could not be written"
    exit 0
fi
"$program" hud "$reference" >"$work/scenario.out" 2>&1 ||
    { cat "$work/scenario.out"; fail "the scripted hand did not buy metal, chat and read the cards on the HUD"; }
grep "^PASS\|the market command\|the metal grew\|the chat command\|the event line\|its picture\|card window\|escape menu" \
    "$work/scenario.out"
if grep -q '^\[\(Error\|Assert\)\]' "$work/scenario.out"; then fail "a report was raised"; fi
