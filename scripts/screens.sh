#!/usr/bin/env bash
# Takes screenshots of every screen a player reaches, in several languages and screen shapes,
# against a fresh reference server: scripts/screens.sh OUTDIR [LANG...] (default ja-JP ru-RU fr-FR).
# SIZES="720x1280 1080x2400 1280x720" picks the shapes. Needs a release build in build/ (or BUILD=dir).
set -euo pipefail
cd "$(dirname "$0")/.."
USAGE="scripts/screens.sh OUTDIR [LANG...]"
DEFAULT_LANGS=(ja-JP ru-RU fr-FR)
source scripts/lib/shots.sh "$@"
back() { ask '{"cmd":"back"}'; ask '{"cmd":"advance","seconds":1.5}'; }
# Back to the home screen, whatever is open above it.
home() {
  for _ in 1 2 3 4; do
    ask '{"cmd":"state"}'
    [[ $ANSWER == *'"topScreen":"HomeScreen"'* ]] && return 0
    if visible "$U/LeftPanelScreen/Panel/BtnClose"; then click "$U/LeftPanelScreen/Panel/BtnClose"
    elif visible "$U/ChaptersListScreen/Topbar/BtnClose"; then click "$U/ChaptersListScreen/Topbar/BtnClose"
    else back; fi
  done
}
# One entry of the left panel: open it, take the screen, come home.
menu() { click "$U/HomeScreen/TopBar/BtnMenu"; click "$U/LeftPanelScreen/Panel/Scroll/Entries/$1"; shot "$2"; home; }

U=/UICanvas
for lang in "${LANGS[@]}"; do
  for size in $SIZES; do
    start_client --config dressUpAvatarEnabled=true || continue
    shot 01-title
    click "$U/TitleScreen/Bottom/BtnPlayNow"
    wait_for "$U/HomeScreen/ChapterCard/BtnPlay" || { echo "$lang $size: no home screen"; continue; }
    shot 02-home 2
    click "$U/HomeScreen/TopBar/BtnMenu"; shot 03-left-panel; home
    click "$U/HomeScreen/ChapterCard/BtnSeasons"; shot 04-chapter-list; home
    click "$U/HomeScreen/ChapterCard/BtnPlay"
    ask '{"cmd":"advance","seconds":6}'
    G=$U/GamePlayScreen
    step=0; sms=0; first=1
    while [ $step -lt 60 ]; do
      step=$((step + 1))
      ask '{"cmd":"advance","seconds":3}'
      if [ $first = 1 ]; then shot 05-chapter-step 0; first=0; fi
      ask '{"cmd":"state"}'
      if [ $sms = 0 ] && [[ $ANSWER == *'"sms":true'* || $ANSWER == *'SMS'* ]] && visible "$U/GamePlayPhoneSMS"; then
        shot 06-sms-step 0; sms=1
      fi
      if [ ! -f "$DIR/14-dress-up.png" ] && visible "$G/BottomPanel/BtnDressUp"; then
        click "$G/BottomPanel/BtnDressUp"; shot 14-dress-up; back
        ask '{"cmd":"tree"}'; printf '%s\n' "$ANSWER" >"$DIR/dressup-back-tree.json"
      fi
      if [ ! -f "$DIR/15-options.png" ] && visible "$G/TopPanel/BtnOptions"; then
        click "$G/TopPanel/BtnOptions"; shot 15-options; back
      fi
      if visible "$G/AnswersPanel/Answer0"; then
        [ -f "$DIR/05b-choice.png" ] || shot 05b-choice 0
        click "$G/AnswersPanel/Answer0"
      elif visible "$G/InputPanel/Field"; then
        [ -f "$DIR/05c-typed-answer.png" ] || shot 05c-typed-answer 0
        ask '{"cmd":"type","text":"Tom"}'
        click "$G/InputPanel/BtnOK"
      elif visible "$U/EndOfChapter/Card" || visible "$G/EndOfChapter/Card"; then
        shot 07-end-panel
        break
      else
        ask "{\"cmd\":\"tap\",\"x\":$((W / 4)),\"y\":$((H / 3))}"
      fi
    done
    home
    menu Gift 08-free-energy
    menu Memory 09-memories
    menu Settings 10-account
    menu Help 11-help
    menu Support 12-support
    click "$U/HomeScreen/TopBar/BtnGift"; shot 13-gift; home
    ask '{"cmd":"state"}'; printf '%s\n' "$ANSWER" >"$DIR/last-state.json"
    ask '{"cmd":"quit"}'
    wait "$CLIENT_PID" 2>/dev/null || true
    echo "$lang $size: $(ls "$DIR"/*.png 2>/dev/null | wc -l) screenshots in $DIR"
  done
done
