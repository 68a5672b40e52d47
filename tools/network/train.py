#!/usr/bin/python3
"""Trains the network evaluation (src/engine/network.h) on scored positions
(korvel-tune scored: "POSITION RESULT SCORE" lines) and writes the network
file the build embeds.

The target of each position blends the search's score, as a winning chance
sigmoid(score / S), with the game's result, both for the side to move:
    target = LAMBDA * sigmoid(score / S) + (1 - LAMBDA) * result
S is fitted to the data (the scale at which the search's scores best predict
the results), and the network's output, a logit, is scaled by the same S to
the evaluation's units. The last games of the file (--held-out) are not
trained on: their loss is the one reported.

    /usr/bin/python3 tools/network/train.py --data pos.txt --out network.bin
"""
import argparse
import math
import struct
import sys
import time

import numpy as np
import torch

INPUTS, HIDDEN, LAYER2, LAYER3 = 128, 128, 16, 32
ONE, SHIFT = 127, 6
WEIGHT_LIMIT = 127 / 64  # the int8 layers' weights in 64ths

CODES = np.zeros(256, dtype=np.uint8)
for letter, code in ((b".", 0), (b"w", 1), (b"W", 2), (b"b", 3), (b"B", 4)):
    CODES[letter[0]] = code
RESULTS = {b"1-0": 1.0, b"0-1": 0.0, b"1/2": 0.5}


def load(path):
    with open(path, "rb") as f:
        lines = f.read().split(b"\n")
    lines = [line for line in lines if line]
    boards = np.frombuffer(b"".join(line[:33] for line in lines), dtype=np.uint8).reshape(-1, 33)
    parts = [line[34:].split(b" ") for line in lines]
    white_result = np.array([RESULTS[p[0]] for p in parts], dtype=np.float32)
    score = np.array([int(p[1]) for p in parts], dtype=np.float32)
    squares = CODES[boards[:, :32]]
    white_to_move = boards[:, 32] == ord("w")
    result = np.where(white_to_move, white_result, 1.0 - white_result).astype(np.float32)
    return squares, white_to_move, score, result


MOST_PIECES = 24
PADDING = INPUTS  # the index of no input: a row of zeros


def views(squares, white_to_move):
    """The two views' inputs as in network.cpp (kind * 32 + square, Black's
    board turned half round), the side to move's view first: for each
    position the indices of its inputs, PADDING after the last."""
    square = np.arange(32)
    # Input of each square's piece for White's view and for Black's, by code.
    white_input = np.full((5, 32), PADDING, dtype=np.int64)
    black_input = np.full((5, 32), PADDING, dtype=np.int64)
    for code, white_kind, black_kind in ((1, 0, 2), (2, 1, 3), (3, 2, 0), (4, 3, 1)):
        white_input[code] = white_kind * 32 + square
        black_input[code] = black_kind * 32 + 31 - square
    white = white_input[squares, square]  # (N, 32)
    black = black_input[squares, square]
    # The pieces first: sorting puts PADDING (the largest) last.
    white = np.sort(white, axis=1)[:, :MOST_PIECES].astype(np.int16)
    black = np.sort(black, axis=1)[:, :MOST_PIECES].astype(np.int16)
    mask = white_to_move[:, None]
    return np.where(mask, white, black), np.where(mask, black, white)


class Network(torch.nn.Module):
    def __init__(self):
        super().__init__()
        # The first layer as a sum of its rows for the inputs present: the
        # positions' few pieces make it much cheaper than a product.
        self.input = torch.nn.EmbeddingBag(INPUTS + 1, HIDDEN, mode="sum", padding_idx=PADDING)
        self.input_bias = torch.nn.Parameter(torch.zeros(HIDDEN))
        with torch.no_grad():
            self.input.weight.uniform_(-1 / math.sqrt(24), 1 / math.sqrt(24))
            self.input.weight[PADDING].zero_()
        self.layer2 = torch.nn.Linear(2 * HIDDEN, LAYER2)
        self.layer3 = torch.nn.Linear(LAYER2, LAYER3)
        self.output = torch.nn.Linear(LAYER3, 1)

    def forward(self, stm, other):
        a = torch.nn.functional.hardtanh(self.input(stm) + self.input_bias, 0.0, 1.0)
        b = torch.nn.functional.hardtanh(self.input(other) + self.input_bias, 0.0, 1.0)
        h = torch.cat([a, b], dim=1)
        h = torch.nn.functional.hardtanh(self.layer2(h), 0.0, 1.0)
        h = torch.nn.functional.hardtanh(self.layer3(h), 0.0, 1.0)
        return self.output(h).squeeze(1)

    def clip(self):
        with torch.no_grad():
            self.layer2.weight.clamp_(-WEIGHT_LIMIT, WEIGHT_LIMIT)
            self.layer3.weight.clamp_(-WEIGHT_LIMIT, WEIGHT_LIMIT)


def fitted_scale(score, result):
    """The S at which sigmoid(score / S) predicts the results best."""
    best = None
    for s in np.arange(40, 1000, 5):
        error = np.mean((1 / (1 + np.exp(-score / s)) - result) ** 2)
        if best is None or error < best[0]:
            best = (error, s)
    return float(best[1])


def write(net, path, scale, source):
    def q(tensor, factor, dtype, low, high):
        values = np.round(tensor.detach().numpy().astype(np.float64) * factor)
        return np.clip(values, low, high).astype(dtype)

    parts = [b"KORVNET1", struct.pack("<4I", INPUTS, HIDDEN, LAYER2, LAYER3),
             struct.pack("<i", int(round(scale)))]
    text = source.encode()
    parts.append(struct.pack("<I", len(text)) + text)
    parts.append(q(net.input.weight[:INPUTS], ONE, "<i2", -32767, 32767).tobytes())  # [input][hidden]
    parts.append(q(net.input_bias, ONE, "<i2", -32767, 32767).tobytes())
    parts.append(q(net.layer2.weight, 64, "i1", -127, 127).tobytes())  # [out][in]
    parts.append(q(net.layer2.bias, ONE * 64, "<i4", -2**31 + 1, 2**31 - 1).tobytes())
    parts.append(q(net.layer3.weight, 64, "i1", -127, 127).tobytes())
    parts.append(q(net.layer3.bias, ONE * 64, "<i4", -2**31 + 1, 2**31 - 1).tobytes())
    parts.append(q(net.output.weight.squeeze(0), 64, "<i2", -32767, 32767).tobytes())
    parts.append(q(net.output.bias, ONE * 64, "<i4", -2**31 + 1, 2**31 - 1).tobytes())
    with open(path, "wb") as f:
        f.write(b"".join(parts))


def read(net, path):
    """Sets the network's weights to those of a network file, as the file's
    integers stand for them."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"KORVNET1" or struct.unpack("<4I", data[8:24]) != (INPUTS, HIDDEN, LAYER2, LAYER3):
        raise SystemExit(f"{path}: not a network file of this shape")
    (length,) = struct.unpack("<I", data[28:32])
    at = 32 + length

    def take(dtype, shape, factor):
        nonlocal at
        count = int(np.prod(shape))
        values = np.frombuffer(data, dtype=dtype, count=count, offset=at).reshape(shape)
        at += values.nbytes
        return torch.from_numpy(values.astype(np.float32) / factor)

    with torch.no_grad():
        net.input.weight[:INPUTS] = take("<i2", (INPUTS, HIDDEN), ONE)
        net.input_bias[:] = take("<i2", (HIDDEN,), ONE)
        net.layer2.weight[:] = take("i1", (LAYER2, 2 * HIDDEN), 64)
        net.layer2.bias[:] = take("<i4", (LAYER2,), ONE * 64)
        net.layer3.weight[:] = take("i1", (LAYER3, LAYER2), 64)
        net.layer3.bias[:] = take("<i4", (LAYER3,), ONE * 64)
        net.output.weight[0] = take("<i2", (LAYER3,), 64)
        net.output.bias[:] = take("<i4", (1,), ONE * 64)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--data", required=True, nargs="+", help="scored positions files")
    parser.add_argument("--out", required=True, help="the network file to write")
    parser.add_argument("--epochs", type=int, default=6)
    parser.add_argument("--batch", type=int, default=16384)
    parser.add_argument("--rate", type=float, default=2e-3)
    parser.add_argument("--lambda", dest="blend", type=float, default=0.7,
                        help="the search score's share of the target (the rest is the result)")
    parser.add_argument("--held-out", type=float, default=0.05, help="share of the last positions held out")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--threads", type=int, default=1, help="torch threads (0: its default; more than one was slower on a shared machine)")
    parser.add_argument("--note", default="", help="words added to the file's description")
    parser.add_argument("--init", help="a network file to start from (with --epochs 0: its held-out loss alone)")
    args = parser.parse_args()
    torch.manual_seed(args.seed)
    if args.threads:
        torch.set_num_threads(args.threads)

    start = time.time()
    loaded = [load(path) for path in args.data]
    squares = np.concatenate([x[0] for x in loaded])
    white_to_move = np.concatenate([x[1] for x in loaded])
    score = np.concatenate([x[2] for x in loaded])
    result = np.concatenate([x[3] for x in loaded])
    count = len(score)
    held = int(count * args.held_out)
    train_count = count - held
    scale = fitted_scale(score[:train_count][::7], result[:train_count][::7])
    target = args.blend / (1 + np.exp(-score / scale)) + (1 - args.blend) * result
    print(f"{count} positions ({held} held out), scale S {scale:.0f}, read in {time.time() - start:.0f} s", flush=True)

    stm_np, other_np = views(squares, white_to_move)
    del squares
    stm_t = torch.from_numpy(stm_np)
    other_t = torch.from_numpy(other_np)
    target_t = torch.from_numpy(target.astype(np.float32))

    net = Network()
    if args.init:
        read(net, args.init)
    optimiser = torch.optim.Adam(net.parameters(), lr=args.rate)
    schedule = torch.optim.lr_scheduler.CosineAnnealingLR(optimiser, max(1, args.epochs))

    def held_out_loss():
        with torch.no_grad():
            total = 0.0
            for first in range(train_count, count, 65536):
                last = min(count, first + 65536)
                p = torch.sigmoid(net(stm_t[first:last].long(), other_t[first:last].long()))
                total += float(((p - target_t[first:last]) ** 2).sum())
            return total / max(1, held)

    for epoch in range(1, args.epochs + 1):
        order = torch.randperm(train_count)
        total = 0.0
        for first in range(0, train_count, args.batch):
            index = order[first:first + args.batch]
            p = torch.sigmoid(net(stm_t[index].long(), other_t[index].long()))
            loss = ((p - target_t[index]) ** 2).mean()
            optimiser.zero_grad()
            loss.backward()
            optimiser.step()
            net.clip()
            total += float(loss) * len(index)
        schedule.step()
        print(f"epoch {epoch:3d}  loss {total / train_count:.6f}  held out {held_out_loss():.6f}  "
              f"{time.time() - start:.0f} s", flush=True)

    final = held_out_loss()
    if args.epochs == 0:
        print(f"{args.init}: held-out loss {final:.6f}")
        return 0
    source = (f"{train_count} positions trained, {held} held out (loss {final:.6f}), S {scale:.0f}, "
              f"lambda {args.blend}, {args.epochs} epochs")
    if args.note:
        source += "; " + args.note
    write(net, args.out, scale, source)
    print(f"wrote {args.out}: {source}; {time.time() - start:.0f} s in all")


if __name__ == "__main__":
    sys.exit(main())
