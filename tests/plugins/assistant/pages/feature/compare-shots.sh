#!/usr/bin/env bash
# Shows each feature page in the page viewer under Wine, saves a screenshot of the page window
# (scroll bars included) and compares it with the reference picture in shots/.
# Usage: compare-shots.sh VIEWER.exe OUTPUT-FOLDER [--update]
# Text is drawn by Wine's font engine, which may smooth edges differently on another machine:
# a pixel counts as different when it is more than 10% away, and up to 0.5% of the pixels may
# differ. --update writes the screenshots over the references instead.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../../../.." && pwd)
viewer=$1
out=$(mkdir -p "$2" && cd "$2" && pwd) || exit 1
update=${3:-}
# The viewer reads the pages (and their pictures in ../img) from a copy in the output folder,
# which the test command keeps short, not from the tree, which may lie deep.
rm -rf "$out/pages" "$out/img"
cp -r "$here/pages" "$here/img" "$out/"

# name | page (in pages/, or a path that does not exist) | keys pressed before the shot
shots="
01-body|01-body.html|
02-headings|02-headings.html|
03-center-pre|03-center-pre.html|
04-lists|04-lists.html|
05-table-spans|05-table-spans.html|
06-table-sizes|06-table-sizes.html|
07-images|07-images.html|
08-missing-images|08-missing-images.html|
09-missing-page|C:\\help\\missing.html|
10-malformed|10-malformed.html|
11-long|11-long.html|
11-long-keys|11-long.html|NEXT,DOWN,RIGHT,RIGHT
11-long-end|11-long.html|RIGHT,END
"

shoot() {
  (cd "$out/pages" && "$root/tools/wine-run.sh" "$viewer" "${args[@]}" "$2" >"$out/$1.txt" 2>"$out/$1.err")
  mv "$out/pages/$1.bmp" "$out/$1.bmp" 2>/dev/null
}

passed=0
failed=0
while IFS='|' read -r name page keys; do
  [ -n "$name" ] || continue
  args=(/size 480x360 /shot "$name.bmp")
  [ -n "$keys" ] && args=(/keys "$keys" "${args[@]}")
  shoot "$name" "$page"
  # A viewer that saved no picture is run once more: under a loaded Wine a run has ended
  # before its window was drawn. Its messages are kept beside the shot.
  [ -s "$out/$name.bmp" ] || shoot "$name" "$page"
  if [ ! -s "$out/$name.bmp" ]; then
    echo "FAIL $name: no screenshot (see $out/$name.err)"
    failed=$((failed + 1))
    continue
  fi
  convert "$out/$name.bmp" -strip "$out/$name.png"
  if [ "$update" = "--update" ]; then
    cp "$out/$name.png" "$here/shots/$name.png"
  fi
  pixels=$(identify -format '%[fx:w*h]' "$out/$name.png")
  differing=$(compare -metric AE -fuzz 10% "$out/$name.png" "$here/shots/$name.png" "$out/$name-diff.png" 2>&1 >/dev/null)
  allowed=$((pixels / 200))
  if [[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -le "$allowed" ]; then
    echo "ok   $name ($differing pixels differ, scroll $(cat "$out/$name.txt" | tr -d '\r'))"
    passed=$((passed + 1))
  else
    echo "FAIL $name: $differing pixels differ (at most $allowed), see $out/$name-diff.png"
    failed=$((failed + 1))
  fi
done <<<"$shots"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
