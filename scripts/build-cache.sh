# Sourced by the build scripts. ccache keeps compiled objects between builds,
# also of clones in other folders: paths inside the clone count as relative
# to it, and the build folder is left out of the key. The precompiled
# headers are cached too, which ccache allows only when told that their
# macros and the time macros may be ignored.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros
