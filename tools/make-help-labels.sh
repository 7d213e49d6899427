#!/usr/bin/env bash
# Draws the text labels of the assistant's pictures with ImageMagick and the IPA Gothic font:
# one greyscale PGM a label (white text on black, no smoothing), which the help content tool
# (tools/helpcontent) lays into the pictures it draws. The PGM files are committed with the help
# sources; run this only to redraw them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/plugins/assistant/help/labels"
font=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
mkdir -p "$out"
rm -f "$out"/*.pgm

# name, point size, text
labels=(
  "menu_intro 11 自己紹介"
  "menu_level 11 ヘルプレベル"
  "menu_character 11 キャラクタ"
  "menu_speak_stop 11 しずかにする"
  "menu_speak_start 11 おしゃべりする"
  "menu_hide 11 かくれる"
  "menu_version 11 バージョン情報"
  "kanban_1 12 ご相談は"
  "kanban_2 12 こちらへ！"
  "board_title 14 ご相談ボード"
  "board_topic 12 テーマ"
  "board_subject 12 項目"
  "board_question 12 質問"
  "chara_title_1 14 キャラクタを"
  "chara_title_2 14 選んでね"
  "chara_nokri 12 ノクリ"
  "chara_woman 12 女性"
  "chara_man 12 男性"
  "level_question_1 14 ヘルプのレベルを"
  "level_question_2 14 選んでください"
  "level_beginner 16 初級者"
  "level_expert 16 上級者"
  "version_product 24 FERROWYN"
  "version_number 14 ver1.1"
  "version_assistant 14 ヘルプアシスタント"
  "end_thanks 20 ありがとう"
)
for entry in "${labels[@]}"; do
  read -r name size text <<<"$entry"
  convert -background black -fill white -font "$font" -pointsize "$size" +antialias \
    label:"$text" -depth 8 pgm:"$out/$name.pgm"
done
echo "wrote ${#labels[@]} labels to $out"
