# Debian packages that building and running Orvanta needs, and those the tests
# add. The tests' window manager (tests/e2e/tools/mini_wm.c) builds on
# libx11-dev; the program itself makes no X call. setxkbmap (x11-xkb-utils)
# gives the tests' X server a German layout.
BUILD_PACKAGES=(cmake make g++ pkg-config libsdl2-dev liblodepng-dev libstb-dev)
TEST_PACKAGES=(googletest libgtest-dev libbenchmark-dev libx11-dev xvfb xauth xdotool x11-utils x11-xkb-utils imagemagick clang-14 libclang-rt-14-dev llvm-14)
