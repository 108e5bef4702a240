#!/bin/sh
# through_pipe.sh FILE COMMAND...: COMMAND with FILE on standard input through a pipe, as
# `cat FILE | COMMAND` has it (measure.py runs no shell of its own).
file=$1
shift
cat "$file" | "$@"
