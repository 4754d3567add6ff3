#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The system's apt sources, read once for the tools that need them: one line per URI and suite
# of every enabled "deb" entry, from one-line lists (sources.list, *.list) and deb822 stanzas
# (*.sources) alike, tab-separated:
#   options <TAB> uri <TAB> suite <TAB> components
# where options is what a one-line entry has in brackets ("signed-by=..." for a stanza that
# names its key file), possibly empty. MAGCALC_APT_ETC reads another folder than /etc/apt.
#
#   source tools/apt-sources.sh; apt_deb_entries      from another script
#   bash tools/apt-sources.sh                         prints them
apt_deb_entries() {
  local f etc=${MAGCALC_APT_ETC:-/etc/apt}
  for f in "$etc/sources.list" "$etc"/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -e 's/#.*//' "$f" | awk '
      $1 == "deb" {
        i = 2; opts = ""
        if ($2 ~ /^\[/) {
          opts = $2
          while (opts !~ /\]$/ && i < NF) { i++; opts = opts " " $i }
          i++
          gsub(/^\[|\]$/, "", opts)
        }
        if (NF < i + 1) next
        comps = ""
        for (j = i + 2; j <= NF; j++) comps = comps (comps == "" ? "" : " ") $j
        printf "%s\t%s\t%s\t%s\n", opts, $i, $(i + 1), comps
      }'
  done
  for f in "$etc"/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk '
      function flush(   i, j, nu, ns, u, s, opts) {
        if (types ~ /(^| )deb( |$)/ && enabled != "no") {
          opts = signed != "" ? "signed-by=" signed : ""
          nu = split(uris, u, " "); ns = split(suites, s, " ")
          for (i = 1; i <= nu; i++) for (j = 1; j <= ns; j++)
            printf "%s\t%s\t%s\t%s\n", opts, u[i], s[j], comps
        }
        types = uris = suites = comps = signed = enabled = ""
      }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { flush(); next }
      /^[^ \t]/ {
        key = tolower($1); sub(/:$/, "", key)
        val = $0; sub(/^[^:]*:[ \t]*/, "", val)
        if (key == "types") types = val
        else if (key == "uris") uris = val
        else if (key == "suites") suites = val
        else if (key == "components") comps = val
        else if (key == "signed-by") signed = val
        else if (key == "enabled") enabled = tolower(val)
      }
      END { flush() }' "$f"
  done
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  apt_deb_entries
fi
