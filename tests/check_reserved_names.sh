#!/usr/bin/env bash
# No name of ours that the C++ implementation reserves for itself: one beginning with an
# underscore and a capital letter or with two underscores, or holding two underscores
# anywhere. Such a name may already be a macro of the compiler or the standard library, and
# then breaks in ways that are hard to see. Names that the platform defines and we only read
# are listed below. String literals and comments are not looked at.
set -u
root=${1:?usage: check_reserved_names.sh SOURCE_DIR}
cd "$root" || exit 1
# Read from the compiler, the C library or the POSIX headers, never declared by us.
platform='^(__GLIBC__|__x86_64__|__cpp_lib_[a-z_]+|__has_include|__cplusplus|__func__|__FILE__|__LINE__|__attribute__|__builtin_[a-z_]+|__GNUC__|__clang__|__EMSCRIPTEN__|__linux__|__APPLE__|__ANDROID__|_M_X64|_SC_[A-Z_]+|_Exit|_POSIX_[A-Z_]+|_GNU_SOURCE)$'
hits=$(git ls-files '*.cpp' '*.h' '*.c' | grep -vE '^(build|third_party)/' | xargs -d '\n' awk '
  {
    line = $0
    gsub(/"([^"\\]|\\.)*"/, "\"\"", line)   # string literals
    gsub(/'"'"'([^'"'"'\\]|\\.)*'"'"'/, "0", line)  # character literals
    sub(/\/\/.*$/, "", line)                # line comments
    while (match(line, /(^|[^A-Za-z0-9_])(_[A-Z_][A-Za-z0-9_]*|[A-Za-z][A-Za-z0-9]*__[A-Za-z0-9_]*)/)) {
      name = substr(line, RSTART, RLENGTH); sub(/^[^A-Za-z0-9_]/, "", name)
      print FILENAME ":" FNR ": " name
      line = substr(line, RSTART + RLENGTH)
    }
  }' | awk -v ok="$platform" '{ if ($2 !~ ok) print }')
if [ -n "$hits" ]; then
  echo "names reserved for the implementation:"; echo "$hits"; exit 1
fi
echo "reserved names ok"
