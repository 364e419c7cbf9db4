#!/usr/bin/python3
"""How few sheets a workshop order could take in layouts of three cut stages, by column generation.

    /usr/bin/python3 bench/pattern-lp.py build-bench/orders/05_wardrobes_hotel.json [--show]

Reads an order of the generator (realistic/gen_orders.py, its JSON file) and prints the linear
relaxation (LP) and the best whole plan (IP) over the sheet layouts it generated, in sheet
equivalents of the largest stock size. A layout cuts the sheet into columns across one side, each
column into rows, each row into pieces side by side (a fourth cut trims a piece lower than its
row); both ways of the first cuts are tried. The kerf is added to every piece and to the sheet, as
the program's bound does. Each new layout is the one of most value at the LP's dual prices (a
knapsack over rows, columns and the sheet), and the LP is solved again until no layout pays. The
LP holds for these layouts only, not for every guillotine plan, so it is no bound of the program's
plans; the IP is a plan of that many sheets, which the program's stage may or may not reach.

Only counts are generated, no drawings; grain follows the stock's length (X), as in every order of
the generator; rests and preferred sizes have no priority here. Needs python3-numpy and
python3-scipy (Debian), whose HiGHS solves the LPs and the IP.
"""
import json
import sys

import numpy as np
from scipy.optimize import LinearConstraint, linprog, milp

EPS = 1e-9


def options(stock, parts, kerf):
    """The sheet along and across, and each part type's ways to lie on it: (type, along, across)."""
    length, width = stock["x"] + kerf, stock["y"] + kerf
    opts = set()
    for t, p in enumerate(parts):
        a, b = p["x"] + kerf, p["y"] + kerf
        ways = []
        if p["grain"] in ("N", "X"):
            ways.append((a, b))
        if p["grain"] in ("N", "Y"):
            ways.append((b, a))
        opts.update((t, u, v) for u, v in ways if u <= length and v <= width)
    return length, width, sorted(opts)


def picks(pick, capacity, weight):
    """What a knapsack took for `capacity`, last first: pick(c) is the item taken at c, −1 for none."""
    c = capacity
    while c > 0:
        item = pick(c)
        if item < 0:
            c -= 1
            continue
        yield item
        c -= weight(item)


def best_layout(prices, length, width, opts, types):
    """The layout of most value (columns across `length`, rows up `width`) and its piece counts."""
    heights = sorted({v for _, _, v in opts})
    rows = np.zeros((len(heights), length + 1))
    row_pick = []
    for hi, h in enumerate(heights):
        dp = np.zeros(length + 1)
        pick = -np.ones(length + 1, int)
        items = [(k, u, prices[t]) for k, (t, u, v) in enumerate(opts) if v <= h and prices[t] > EPS]
        if items:
            # Capacities in blocks as long as the narrowest piece: within a block no piece reuses
            # a capacity of the same block, so each block is one vector step per piece.
            step = min(u for _, u, _ in items)
            for c0 in range(1, length + 1, step):
                c1 = min(length + 1, c0 + step)
                block = dp[c0 - 1:c1 - 1].copy()
                took = -np.ones(c1 - c0, int)
                for k, u, value in items:
                    idx = np.arange(c0, c1) - u
                    ok = idx >= 0
                    cand = np.full(c1 - c0, -1.0)
                    cand[ok] = dp[idx[ok]] + value
                    better = cand > block + 1e-12
                    block[better] = cand[better]
                    took[better] = k
                carried = np.maximum.accumulate(np.concatenate(([dp[c0 - 1]], block)))[1:]
                took[carried > block + 1e-12] = -1
                dp[c0:c1] = carried
                pick[c0:c1] = took
        rows[hi] = dp
        row_pick.append(pick)
    # cols[c][w]: rows of total height c in a column w wide.
    cols = np.zeros((width + 1, length + 1))
    col_pick = -np.ones((width + 1, length + 1), int)
    for c in range(1, width + 1):
        cols[c] = cols[c - 1]
        for hi, h in enumerate(heights):
            if h <= c:
                cand = cols[c - h] + rows[hi]
                better = cand > cols[c] + 1e-12
                cols[c][better] = cand[better]
                col_pick[c][better] = hi
    column = cols[width]
    sheet = np.zeros(length + 1)
    sheet_pick = -np.ones(length + 1, int)
    for c in range(1, length + 1):
        sheet[c] = sheet[c - 1]
        ws = np.arange(1, c + 1)
        cand = sheet[c - ws] + column[ws]
        j = int(np.argmax(cand))
        if cand[j] > sheet[c] + 1e-12:
            sheet[c] = cand[j]
            sheet_pick[c] = ws[j]
    counts = np.zeros(types, int)
    for w in picks(lambda c: sheet_pick[c], length, lambda w: w):
        for hi in picks(lambda c: col_pick[c][w], width, lambda hi: heights[hi]):
            for k in picks(lambda c: row_pick[hi][c], w, lambda k: opts[k][1]):
                counts[opts[k][0]] += 1
    return sheet[length], counts


def main():
    order = json.load(open(sys.argv[1]))
    kerf, stocks, parts = order["kerf"], order["stock"], order["parts"]
    types = len(parts)
    demand = np.array([p["count"] for p in parts], float)
    unit = max(s["x"] * s["y"] for s in stocks)
    cost = [s["x"] * s["y"] / unit for s in stocks]
    geometry = [options(s, parts, kerf) for s in stocks]
    limited = [k for k, s in enumerate(stocks) if not s["default"]]

    def layout(prices, k):
        length, width, opts = geometry[k]
        one = best_layout(prices, length, width, opts, types)
        other = best_layout(prices, width, length, [(t, v, u) for t, u, v in opts], types)
        return one if one[0] >= other[0] else other

    default = next(k for k, s in enumerate(stocks) if s["default"])
    layouts, sizes = [], []
    for t in range(types):
        prices = np.zeros(types)
        prices[t] = 1
        layouts.append(layout(prices, default)[1])
        sizes.append(default)

    def constraints():
        a = np.array(layouts).T
        rows = [-a] + [np.array([[1.0 if s == k else 0.0 for s in sizes]]) for k in limited]
        bounds = [-demand] + [np.array([stocks[k]["count"]]) for k in limited]
        return np.array([cost[s] for s in sizes]), np.vstack(rows), np.concatenate(bounds)

    while True:
        c, a, b = constraints()
        lp = linprog(c, A_ub=a, b_ub=b, bounds=(0, None), method="highs")
        duals = -lp.ineqlin.marginals
        prices, stock_duals = duals[:types], dict(zip(limited, duals[types:]))
        best = None
        for k in range(len(stocks)):
            value, counts = layout(prices, k)
            reduced = cost[k] - value + stock_duals.get(k, 0)
            if reduced < -1e-6 and (best is None or reduced < best[0]):
                best = (reduced, counts, k)
        if best is None:
            break
        layouts.append(best[1])
        sizes.append(best[2])
    c, a, b = constraints()
    ip = milp(c, constraints=LinearConstraint(a, ub=b), integrality=np.ones(len(sizes)),
              options={"time_limit": 120})
    print("%s  layouts %d  LP %.3f  IP %.3f" % (order["name"], len(sizes), lp.fun, ip.fun))
    if "--show" in sys.argv:
        x = np.round(ip.x).astype(int)
        for j in np.nonzero(x)[0]:
            s = stocks[sizes[j]]
            fill = sum(layouts[j][t] * parts[t]["x"] * parts[t]["y"] for t in range(types)) / (s["x"] * s["y"])
            pieces = ", ".join("%d × %s" % (layouts[j][t], parts[t]["caption"]) for t in range(types) if layouts[j][t])
            print("  %d × %d × %d  fill %.3f  %s" % (x[j], s["x"], s["y"], fill, pieces))


if __name__ == "__main__":
    main()
