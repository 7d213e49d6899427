#!/usr/bin/env bash
# Draws the administration panel's picture, bitmap 188: 374 x 408 pixels, 256 colours, the ten
# menu lines as bands 30 pixels high from y 15, and two notes below them. The background is
# palette entry 237, light grey, which the panel also takes for its window's brush. The file
# is committed; run this only to redraw it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/host/orgselect/pictures/AdminPanel.bmp"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
font=/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf

lines=("部門を作成する※" "部門を変更・異動する※" "部門を削除する※" "ユーザーを作成する※"
       "ユーザーを変更・異動する※" "ユーザーを削除する※" "権限を設定する" "ログオンユーザーを管理する"
       "データを整理する" "すべての操作を終了する")
args=()
for i in "${!lines[@]}"; do
  top=$((15 + 30 * i))
  args+=(-fill '#FFFFFF' -draw "rectangle 12,$((top + 3)) 361,$((top + 26))")
  args+=(-fill '#404080' -draw "rectangle 20,$((top + 11)) 27,$((top + 18))")
  args+=(-fill black -annotate "+38+$((top + 21))" "${lines[$i]}")
done
convert -size 374x408 xc:'#C0C0C0' -font "$font" -pointsize 15 "${args[@]}" \
  -pointsize 12 -fill black \
  -annotate +14+340 "※の操作は組織図を右クリックしても行えます。" \
  -annotate +14+362 "カレンダーの設定はカレンダーをクリックして行います。" \
  -type Palette -colors 200 -compress none BMP3:"$tmp/panel.bmp"

# Move the background colour to palette entry 237 and write a full 256-entry palette.
python3 - "$tmp/panel.bmp" "$out" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
offset = struct.unpack_from("<I", data, 10)[0]
header = struct.unpack_from("<I", data, 14)[0]
width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
used = struct.unpack_from("<I", data, 46)[0] or (1 << bits)
assert bits == 8, bits
palette = [data[54 + 4 * i:58 + 4 * i] for i in range(used)]
palette += [b"\0\0\0\0"] * (256 - used)
stride = (width + 3) & ~3
pixels = bytearray(data[offset:offset + stride * abs(height)])
background = palette.index(bytes([0xC0, 0xC0, 0xC0, 0]))
swap = {background: 237, 237: background}
pixels = bytearray(swap.get(p, p) for p in pixels)
palette[background], palette[237] = palette[237], palette[background]
info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(pixels), 2835, 2835, 256, 0)
body = info + b"".join(palette) + bytes(pixels)
head = struct.pack("<2sIHHI", b"BM", 14 + len(body), 0, 0, 14 + 40 + 1024)
open(sys.argv[2], "wb").write(head + body)
PY
echo "wrote $out"
