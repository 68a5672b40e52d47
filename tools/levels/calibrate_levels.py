#!/usr/bin/env python3
"""Measures the playing levels in Elo: each level plays its neighbours with
`korvel-engine match`, and one Elo scale is fitted to all the pairs by
weighted least squares, anchored so that full strength sits at 0 at the top.
Full strength is measured at a node (or time) limit per move, given by
--full; with several limits ("nodes=60000 nodes=300000") the ladder climbs
through each of them, and the last is the anchor.

  calibrate_levels.py run  [--engine PATH] [--out DIR] [--games N] ...
  calibrate_levels.py fit  [--out DIR]

`run` plays every pair that has no finished log in DIR yet (one pair after
the other, each with --concurrency games at once, under nice), then fits.
A pair whose log ends without the match's closing line is played again from
its start, so an interrupted run is resumed by running it again. Meant to be
started in the background:

  nohup python3 tools/levels/calibrate_levels.py run --out calibration \\
      > calibration.log 2>&1 &

`fit` only reads the logs and prints the table (Markdown), which needs no
engine.
"""

import argparse
import math
import os
import re
import subprocess
import sys

MAX_LEVEL = 10
# Full strength at the limits of --full: ("full", 0), ("full", 1), ...; the
# last is the anchor.
# The closing line of a match: "NAME vs NAME: +W -L =D (...".
TALLY = re.compile(r"^(\S+) vs (\S+): \+(\d+) -(\d+) =(\d+) ")


def is_full(level):
    return isinstance(level, tuple)


def level_name(level):
    if is_full(level):
        return "full-" + level[1].replace("=", "")
    return "L%d" % level


def full_points(full):
    return [("full", limit) for limit in full.split()]


def default_pairs(skip, full):
    ladder = list(range(1, MAX_LEVEL + 1)) + full_points(full)
    pairs = list(zip(ladder, ladder[1:]))
    if skip:
        pairs += [(level, level + 2) for level in range(1, MAX_LEVEL - 1)]
    return pairs


def side_spec(level):
    if is_full(level):
        return "name=%s,level=full,%s" % (level_name(level), level[1])
    return "name=%s,level=%d" % (level_name(level), level)


def log_path(out, pair):
    return os.path.join(out, "%s-%s.log" % (level_name(pair[0]), level_name(pair[1])))


def read_tally(path):
    """(wins, draws, losses) of the pair's first side, or None when the log
    does not end with a finished match."""
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8", errors="replace") as log:
        for line in log:
            found = TALLY.match(line.strip())
            if found:
                wins, losses, draws = (int(found.group(k)) for k in (3, 4, 5))
                return wins, draws, losses
    return None


def play_pair(args, pair):
    path = log_path(args.out, pair)
    pdn = path[:-4] + ".pdn"
    # A match never overwrites a PDN file: an unfinished one goes.
    if os.path.exists(pdn):
        os.remove(pdn)
    # No time limit shared by the sides (--depth 99): a level's node budget
    # alone limits it, so that the machine's load changes nothing.
    command = ["nice", "-n", str(args.nice), args.engine, "match", "--games", str(args.games),
               "--concurrency", str(args.concurrency), "--depth", "99", "--first", side_spec(pair[0]),
               "--second", side_spec(pair[1]), "--pdn", pdn]
    if args.book:
        command += ["--book", args.book]
    print("playing %s vs %s: %s" % (level_name(pair[0]), level_name(pair[1]), " ".join(command)), flush=True)
    with open(path + ".part", "w", encoding="utf-8") as log:
        log.write("# " + " ".join(command) + "\n")
        log.flush()
        status = subprocess.run(command, stdout=log, stderr=subprocess.STDOUT).returncode
    if status != 0:
        print("the match failed (exit %d); see %s.part" % (status, path), flush=True)
        return False
    os.replace(path + ".part", path)
    return True


def solve(matrix, vector):
    """Gaussian elimination with partial pivoting; matrix is square."""
    n = len(vector)
    a = [row[:] + [vector[i]] for i, row in enumerate(matrix)]
    for col in range(n):
        pivot = max(range(col, n), key=lambda r: abs(a[r][col]))
        a[col], a[pivot] = a[pivot], a[col]
        for r in range(n):
            if r != col and a[r][col] != 0:
                factor = a[r][col] / a[col][col]
                for c in range(col, n + 1):
                    a[r][c] -= factor * a[col][c]
    return [a[i][n] / a[i][i] for i in range(n)]


def invert(matrix):
    n = len(matrix)
    columns = [solve(matrix, [1.0 if r == c else 0.0 for r in range(n)]) for c in range(n)]
    return [[columns[c][r] for c in range(n)] for r in range(n)]


def pair_estimate(wins, draws, losses):
    """The first side's Elo difference and its standard error (delta method
    on the per-game variance of the points), a score of 0 or 1 moved half a
    game inwards so that it stays finite."""
    games = wins + draws + losses
    score = (wins + 0.5 * draws) / games
    score = min(max(score, 0.5 / games), 1 - 0.5 / games)
    variance = (wins * (1 - score) ** 2 + draws * (0.5 - score) ** 2 + losses * score ** 2) / games
    variance = max(variance, 0.25 / games)
    elo = -400 * math.log10(1 / score - 1)
    slope = 400 / (math.log(10) * score * (1 - score))  # dElo/dscore
    return elo, slope * math.sqrt(variance / games)


def fit(results, anchor):
    """results: {(a, b): (wins, draws, losses)}. Returns {level: (elo, half
    width of the 95 % interval)} with the anchor at 0."""
    levels = sorted({x for pair in results for x in pair if x != anchor}, key=str)
    index = {level: i for i, level in enumerate(levels)}
    n = len(levels)
    normal = [[0.0] * n for _ in range(n)]
    right = [0.0] * n
    for (a, b), tally in results.items():
        difference, error = pair_estimate(*tally)
        weight = 1 / error ** 2
        # difference = R[a] - R[b]; R[full] = 0.
        row = [0.0] * n
        if a != anchor:
            row[index[a]] += 1
        if b != anchor:
            row[index[b]] -= 1
        for i in range(n):
            right[i] += weight * row[i] * difference
            for j in range(n):
                normal[i][j] += weight * row[i] * row[j]
    ratings = solve(normal, right)
    covariance = invert(normal)
    fitted = {anchor: (0.0, 0.0)}
    for level in levels:
        i = index[level]
        fitted[level] = (ratings[i], 1.959964 * math.sqrt(covariance[i][i]))
    return fitted


def print_table(args, results):
    print("| pair | games | +W -L =D | Elo of the first |")
    print("|---|---|---|---|")
    for (a, b), (wins, draws, losses) in results.items():
        elo, error = pair_estimate(wins, draws, losses)
        print("| %s - %s | %d | +%d -%d =%d | %+.0f ± %.0f |" % (level_name(a), level_name(b), wins + draws + losses,
                                                            wins, losses, draws, elo, 1.96 * error))
    print()
    points = full_points(args.full)
    # Until the ladder reaches full strength, its highest point measured
    # stands in for the anchor.
    ladder = list(range(1, MAX_LEVEL + 1)) + points
    anchor = [x for x in ladder if any(x in pair for pair in results)][-1]
    if anchor != points[-1]:
        print("(not yet joined to full strength: %s = 0)\n" % level_name(anchor))
    fitted = fit(results, anchor)
    print("| level | Elo (%s = 0) | 95 %% interval |" % level_name(anchor))
    print("|---|---|---|")
    for level in list(reversed(points)) + list(range(MAX_LEVEL, 0, -1)):
        if level not in fitted:
            continue
        elo, half = fitted[level]
        shown = "full strength, %s" % level[1] if is_full(level) else str(level)
        interval = "anchor" if level == anchor else "%+.0f .. %+.0f" % (elo - half, elo + half)
        print("| %s | %+.0f | %s |" % (shown, elo, interval))


def collect(args, pairs):
    results = {}
    for pair in pairs:
        tally = read_tally(log_path(args.out, pair))
        if tally is not None:
            results[pair] = tally
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("command", choices=["run", "fit"])
    parser.add_argument("--engine", default="build/korvel-engine")
    parser.add_argument("--out", default="calibration", help="folder of the pairs' logs and games")
    parser.add_argument("--games", type=int, default=200)
    parser.add_argument("--concurrency", type=int, default=2)
    parser.add_argument("--nice", type=int, default=10)
    parser.add_argument("--book", default="")
    parser.add_argument("--full", default="nodes=60000 nodes=300000",
                        help="limits of full strength, as match KEY=VALUE (nodes=N or time=MS), weakest "
                             "first, separated by blanks; the last is the anchor")
    parser.add_argument("--skip-pairs", action="store_true",
                        help="also level n against n+2, for a fit that checks itself")
    args = parser.parse_args()
    pairs = default_pairs(args.skip_pairs, args.full)
    if args.command == "run":
        os.makedirs(args.out, exist_ok=True)
        for pair in pairs:
            if read_tally(log_path(args.out, pair)) is None and not play_pair(args, pair):
                return 1
    results = collect(args, pairs)
    if not results:
        print("no finished pair in %s" % args.out)
        return 1
    print_table(args, results)
    return 0


if __name__ == "__main__":
    sys.exit(main())
