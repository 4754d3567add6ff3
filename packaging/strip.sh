#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Strips an installed ELF file the way Debian's packages are stripped: the symbols, and the
# compiler's version notes (.comment, .note), which no program reads.
exec strip --remove-section=.comment --remove-section=.note "$@"
