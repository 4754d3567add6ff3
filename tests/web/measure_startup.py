#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Measures what the web panel costs at start-up (not a test).

Runs the start-up probes of tests/web in alternating order and prints medians: time from
starting the process to its first painted window, the peak memory by then, and (--live) the
time from the first paint to the panel's page having loaded, with the memory of the whole
process tree at that moment. Under X11 run it inside xvfb-run (QT_QPA_PLATFORM=xcb).

    tests/web/measure_startup.py BUILD/tests/web [--runs N] [--live]
"""
import os
import statistics
import subprocess
import sys
import time


def tree_rss_kb(pid):
    children = {}
    for entry in os.listdir('/proc'):
        if not entry.isdigit():
            continue
        try:
            with open(f'/proc/{entry}/stat') as f:
                fields = f.read().rsplit(')', 1)[1].split()
            children.setdefault(int(fields[1]), []).append(int(entry))
        except OSError:
            pass
    total, todo = 0, [pid]
    while todo:
        p = todo.pop()
        todo.extend(children.get(p, []))
        try:
            with open(f'/proc/{p}/status') as f:
                for line in f:
                    if line.startswith('VmRSS:'):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total


def run(cmd, live):
    env = dict(os.environ)
    if os.geteuid() == 0:
        env['QTWEBENGINE_DISABLE_SANDBOX'] = '1'  # as root, the pages need it
    args = cmd + (['--live', '--stay'] if live else [])
    start = time.perf_counter()
    p = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, text=True)
    painted = p.stdout.readline().split()
    paint_ms = (time.perf_counter() - start) * 1000
    result = {'paint_ms': paint_ms, 'peak_mb': int(painted[1]) / 1024}
    if live and len(cmd) > 1 and cmd[1] == 'floor':
        live = False
    if live:
        line = p.stdout.readline().split()
        if line and line[0] == 'live':
            result.update(live_ms=int(line[1]), ok=line[2], recreated=line[3], block_ms=int(line[4]),
                          tree_mb=tree_rss_kb(p.pid) / 1024)
        p.terminate()
    p.wait()
    return result


def main():
    folder = sys.argv[1]
    runs = int(sys.argv[sys.argv.index('--runs') + 1]) if '--runs' in sys.argv else 12
    live = '--live' in sys.argv
    variants = {
        'floor (no panel)': [f'{folder}/web_startup_probe', 'floor'],
        'module after first paint': [f'{folder}/web_startup_probe', 'panel'],
        'same + AA_ShareOpenGLContexts': [f'{folder}/web_startup_probe', 'panel', '--attribute'],
        'linked with Qt WebEngine': [f'{folder}/web_startup_probe_linked'],
    }
    variants = {k: v for k, v in variants.items() if os.path.exists(v[0])}
    results = {k: [] for k in variants}
    for _ in range(runs):
        for name, cmd in variants.items():
            results[name].append(run(cmd, live))
    floor = statistics.median(r['paint_ms'] for r in results['floor (no panel)'])
    for name, rs in results.items():
        med = lambda key: statistics.median(r[key] for r in rs if key in r)
        line = f'{name:32s} first paint {med("paint_ms"):6.0f} ms (x{med("paint_ms") / floor:.2f})' \
               f'  peak {med("peak_mb"):6.1f} MB'
        if live and any('live_ms' in r for r in rs):
            line += f'  live after {med("live_ms"):5.0f} ms (loop held {med("block_ms"):4.0f} ms)' \
                    f'  tree {med("tree_mb"):6.0f} MB' \
                    f'  re-created {sum(r.get("recreated") == "1" for r in rs)}/{len(rs)}'
        print(line)


if __name__ == '__main__':
    main()
