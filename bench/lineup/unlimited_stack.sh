#!/bin/sh
# unlimited_stack.sh COMMAND...: COMMAND without a limit on its stack. csvtool needs it for a file of
# 500 MB, where it overflows the usual 8 MiB.
ulimit -s unlimited && exec "$@"
