#!/usr/bin/env bash
# Takes screenshots of the reader's comforts as a player sees them: the history panel after a
# stretch of the first chapter, the in-chapter options panel, and the same step at each text
# size, in several languages and screen shapes, against a fresh reference server:
# scripts/reader-shots.sh OUTDIR [LANG...] (default en-US ja-JP ru-RU).
# SIZES="720x1280 1080x2400 1280x720" picks the shapes. BUILD=dir picks the build (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
USAGE="scripts/reader-shots.sh OUTDIR [LANG...]"
DEFAULT_LANGS=(en-US ja-JP ru-RU)
source scripts/lib/shots.sh "$@"
# A line of text on screen: the narrative box or a speaker's bubble.
on_line() { visible "$G/NarrativePanel" || visible "$G/NPCPanel" || visible "$G/MePanel"; }
# One step on: an answer, a typed name, or a tap on the scene.
step_on() {
  if visible "$G/AnswersPanel/Answer0"; then click "$G/AnswersPanel/Answer0"
  elif visible "$G/InputPanel/Field"; then ask '{"cmd":"type","text":"Tom"}'; click "$G/InputPanel/BtnOK"
  else ask "{\"cmd\":\"tap\",\"x\":$((W / 4)),\"y\":$((H / 3))}"; ask '{"cmd":"advance","seconds":3}'; fi
}

U=/UICanvas
G=$U/GamePlayScreen
O=$U/GameOptionsScreen/Panel/Items
for lang in "${LANGS[@]}"; do
  for size in $SIZES; do
    start_client || continue
    click "$U/TitleScreen/Bottom/BtnPlayNow"
    wait_for "$U/HomeScreen/ChapterCard/BtnPlay" || { echo "$lang $size: no home screen"; continue; }
    ask '{"cmd":"advance","seconds":2}'
    click "$U/HomeScreen/ChapterCard/BtnPlay" 6
    # A stretch of the chapter, so that the history holds many lines.
    for _ in $(seq 1 ${STEPS:-10}); do step_on; done
    for _ in 1 2 3 4 5 6; do on_line && break; step_on; done
    click "$G/TopPanel/BtnHistory"; shot history 1
    click "$G/HistoryPanel/Panel/BtnClose"
    click "$G/TopPanel/BtnOptions"; shot options 1
    # The text size button goes round the four sizes from the normal one (1): 2, 3, 0, 1,
    # each seen on the same step.
    for n in 1 2 3 4; do
      click "$O/TextSize/Button" 0.5
      click "$U/GameOptionsScreen/Panel/BtnClose" 1
      shot "step-size-$(((n + 1) % 4))" 1
      [ $n -lt 4 ] && click "$G/TopPanel/BtnOptions" 1
    done
    ask '{"cmd":"quit"}'
    wait "$CLIENT_PID" 2>/dev/null || true
    echo "$lang $size: $(ls "$DIR"/*.png 2>/dev/null | wc -l) screenshots in $DIR"
  done
done
