#!/usr/bin/env bash
# Remakes the eight answer-sound clips in resources/sounds from espeak-ng and
# sox: RIFF WAVE, PCM, one channel, 16000 Hz, 16 bit.
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/resources/sounds"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

# name | voice | pitch | speed | text
while IFS='|' read -r name voice pitch speed text; do
  espeak-ng -v "$voice" -p "$pitch" -s "$speed" -w "$tmp/$name.raw.wav" "$text"
  # Trim silence at both ends, then convert to the clip format.
  sox "$tmp/$name.raw.wav" -r 16000 -c 1 -b 16 -e signed-integer "$out/$name.wav" \
    silence 1 0.02 1% reverse silence 1 0.02 1% reverse norm -1
done <<'LIST'
CHILD_RIGHT|cmn+f5|99|190|答对了，真棒！
CHILD_WRONG|cmn+f5|99|190|答错了，再想想！
CHINESE_RIGHT|cmn|50|175|正确
CHINESE_WRONG|cmn|50|175|错误
YUEYU_RIGHT|yue|50|160|答啱喇，好叻！
YUEYU_WRONG|yue|50|160|答错喇，再谂下！
ENGLISH_RIGHT|en-us|50|165|Correct!
ENGLISH_WRONG|en-us|50|165|Wrong answer!
LIST
ls -l "$out"
