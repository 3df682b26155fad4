#!/usr/bin/env bash
# F12 in the window keeps a picture of the screen: an indexed PNG of 640 × 200 pixels in the 16
# colours of the palette, named after the date and time, in the home folder when no pictures
# folder is set, with the very pixels the window shows; a line after the game says where.
# The same key puts the screen's 25 rows of text on the clipboard, as UTF-8.
# Usage: window-picture.sh GAME_BINARY. Exit 77 when the X tools are missing.
set -u

source "$(dirname "$0")/window-session.bash" "$1"

skip_without_window_tools

start_xvfb || exit 1
mkdir -p "$work/home"
start_game env HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
check "a window opens" wait_for_window || { cat "$work/game.out"; exit 1; }
check "the title invites a key" wait_for_screen "$press_a_key" 400
xwd -id "$window" -silent >"$work/shown.xwd"
xdotool key F12
picture_kept() { compgen -G "$work/home/molventarik-*.png" >/dev/null; }
check "F12 keeps a picture in the home folder" until_true 100 picture_kept
sleep 1
check "F12 is no key for the game: the title still waits" wait_for_screen "$press_a_key" 10
clipboard_holds_the_title() {
    xclip -selection clipboard -o >"$work/clipboard" 2>/dev/null && grep -q "$title" "$work/clipboard"
}
if command -v xclip >/dev/null; then
    check "F12 puts the screen's text on the clipboard" until_true 50 clipboard_holds_the_title
    read_screen
    check "the clipboard holds the 25 rows as the window shows them, without trailing blanks" python3 - "$work/clipboard" "$work/cells" <<'PY'
import sys
copied = open(sys.argv[1], encoding="utf-8").read().split("\n")
shown = open(sys.argv[2], encoding="utf-8").read().split("\n")[:25]
assert len(copied) == 26 and copied[25] == "", f"{len(copied) - 1} rows"
for number, (text, cells) in enumerate(zip(copied, shown), 1):
    assert text == text.rstrip(" "), f"row {number} ends in blanks"
    # A cell that the drawing crossed is no glyph in the window: its text is a blank.
    if "?" not in cells:
        assert text == cells.rstrip(" "), f"row {number}: {text!r} is shown as {cells!r}"
PY
else
    echo "xclip is not installed: the clipboard is not checked"
fi
close_window
wait_for_exit 100
picture=$(compgen -G "$work/home/molventarik-*.png" | head -n 1)
check "the picture is named after the date and time" \
    grep -qE '/molventarik-[0-9]{8}-[0-9]{6}\.png$' <<<"$picture"
check "a line after the game says where the picture went" \
    grep -qF "molventarik: 1 picture of the screen in $work/home" "$work/game.out"

# The PNG read by hand: its header, its palette, and each pixel's colour against the window's.
check "the picture is the window's screen, indexed in the 16 colours" python3 - "$session_dir" "$picture" "$work/shown.xwd" <<'PY'
import struct, sys, zlib
sys.path.insert(0, sys.argv[1])
import screen_cells

data = open(sys.argv[2], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "no PNG signature"
chunks, at = {}, 8
while at < len(data):
    length, kind = struct.unpack(">I4s", data[at:at + 8])
    chunks.setdefault(kind, b"")
    chunks[kind] += data[at + 8:at + 8 + length]
    at += 12 + length
width, height, depth, colour_type = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
assert (width, height, depth, colour_type) == (640, 200, 4, 3), (width, height, depth, colour_type)
palette = [tuple(chunks[b"PLTE"][i:i + 3]) for i in range(0, len(chunks[b"PLTE"]), 3)]
assert palette == screen_cells.PALETTE, palette
raw = zlib.decompress(chunks[b"IDAT"])
stride = width // 2
shown = screen_cells.read_image(sys.argv[3])
previous = bytes(stride)
for y in range(height):
    kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        left = line[i - 1] if i > 0 else 0
        up, corner = previous[i], previous[i - 1] if i > 0 else 0
        if kind == 1: line[i] = (line[i] + left) & 0xFF
        elif kind == 2: line[i] = (line[i] + up) & 0xFF
        elif kind == 3: line[i] = (line[i] + (left + up) // 2) & 0xFF
        elif kind == 4:
            p = left + up - corner
            pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
            line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
    previous = bytes(line)
    pixels = [value for byte in line for value in (byte >> 4, byte & 15)]
    assert pixels == shown[y], f"row {y} differs from the window's"
PY

end_checks "F12 keeps the window's screen as an indexed PNG in the home folder"
