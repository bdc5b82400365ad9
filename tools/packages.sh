# Debian packages that building and running Orvanta needs, and those the tests
# add. The tests' window manager (tests/e2e/tools/mini_wm.c) builds on
# libx11-dev whatever the program itself uses.
BUILD_PACKAGES=(cmake make g++ pkg-config freeglut3-dev libsdl2-dev liblodepng-dev libstb-dev libx11-dev)
TEST_PACKAGES=(googletest libgtest-dev libbenchmark-dev xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick clang-14 libclang-rt-14-dev llvm-14 libx11-dev)
