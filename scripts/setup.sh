#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and play; with --tools also
# what the content tools, the fuzzers and the load benchmarks need (rsvg, sox, ffmpeg, clang, wrk);
# with --fuzz what the fuzzers need (clang, its libFuzzer and sanitizer runtimes, ninja).
# Idempotent: packages already present are left alone. Runs as root, or through sudo.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git ca-certificates mold
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libcurl4-openssl-dev nlohmann-json3-dev libcpp-httplib-dev
  libsqlite3-dev sqlite3 libsodium-dev libtomlplusplus-dev libpq-dev postgresql libpng-dev libjpeg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-noto-cjk xvfb xauth
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev
  libespeak-ng-dev espeak-ng-data
)
FUZZ_PACKAGES=(clang libclang-rt-14-dev ninja-build)
for flag in "$@"; do
  case "$flag" in
    --tools) PACKAGES+=(librsvg2-bin sox libsox-fmt-mp3 ffmpeg wrk "${FUZZ_PACKAGES[@]}") ;;
    --fuzz) PACKAGES+=("${FUZZ_PACKAGES[@]}") ;;
    *) echo "setup: unknown option $flag" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#PACKAGES[@]} packages already installed"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "setup: need root or sudo to install: ${missing[*]}" >&2; exit 1
  fi
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
echo "setup: done"
