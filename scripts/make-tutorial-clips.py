#!/usr/bin/env python3
"""Renders the wizard's tutorial clips from assets/tutorial/scenes.json with ffmpeg.

Each clip is a few seconds of flat shapes (no words, so that one clip serves every language),
encoded as VP8 in WebM, which GStreamer's good plugins decode. Beside each clip goes its still
picture, the clip's last frame as PNG, shown while the clip does not play.

Usage: make-tutorial-clips.py --scenes scenes.json --out DIR [--clip NAME ...]
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile


def colour(scene, name):
    if name == "background":
        return scene["background"]
    return scene["palette"].get(name, name)


def between(start, end, t0, t1):
    """An ffmpeg expression moving from start to end between the times t0 and t1."""
    return (f"if(lt(t\\,{t0})\\,{start}\\,if(gt(t\\,{t1})\\,{end}\\,"
            f"{start}+({end}-{start})*(t-{t0})/({t1}-{t0})))")


def graph(scene, layers):
    """The ffmpeg inputs and filter graph of one clip; the video ends as [v], its last frame
    as [p]."""
    w, h, rate, seconds = scene["width"], scene["height"], scene["rate"], scene["seconds"]
    inputs = ["-f", "lavfi", "-i", f"color=c={scene['background']}:s={w}x{h}:r={rate}:d={seconds}"]
    chain = []
    current = "[0:v]"
    step = 0

    def emit(filter_text, extra_input=None):
        nonlocal current, step
        out = f"[s{step}]"
        step += 1
        chain.append(f"{current}{extra_input or ''}{filter_text}{out}")
        current = out

    for layer in layers:
        x, y, bw, bh = layer["box"]
        c = colour(scene, layer["color"])
        if "to" in layer:
            index = len(inputs) // 4
            inputs += ["-f", "lavfi", "-i", f"color=c={c}:s={bw}x{bh}:r={rate}:d={seconds}"]
            tx, ty = layer["to"]
            t0, t1 = layer["from_t"], layer["to_t"]
            emit(f"overlay=x='{between(x, tx, t0, t1)}':y='{between(y, ty, t0, t1)}'"
                 f":eval=frame:shortest=1", f"[{index}:v]")
        else:
            emit(f"drawbox=x={x}:y={y}:w={bw}:h={bh}:color={c}:t=fill")

    # A thin bar along the bottom edge tells how far the clip has played.
    index = len(inputs) // 4
    inputs += ["-f", "lavfi", "-i", f"color=c={colour(scene, 'arrow')}:s={w}x6:r={rate}:d={seconds}"]
    emit(f"overlay=x='-w+w*t/{seconds}':y={h - 6}:eval=frame:shortest=1", f"[{index}:v]")
    frames = int(rate * seconds)
    chain.append(f"{current}format=yuv420p,split[v][last]")
    chain.append(f"[last]select='eq(n\\,{frames - 1})'[p]")
    return inputs, ";".join(chain)


def render(scene, name, layers, out_dir):
    inputs, filters = graph(scene, layers)
    clip = os.path.join(out_dir, f"{name}.webm")
    still = os.path.join(out_dir, f"{name}.png")
    # Written beside the targets and renamed, so an interrupted build leaves no half a clip.
    fd, tmp_clip = tempfile.mkstemp(suffix=".webm", dir=out_dir)
    os.close(fd)
    tmp_still = tmp_clip[:-5] + ".png"
    command = ["ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y", *inputs,
               "-filter_complex", filters,
               # One encoder thread: libvpx's threads only slow a clip this small down.
               "-map", "[v]", "-c:v", "libvpx", "-threads", "1", "-deadline", "good",
               "-cpu-used", "4", "-crf", "8", "-b:v", "400k", "-an", "-f", "webm", tmp_clip,
               "-map", "[p]", "-frames:v", "1", "-update", "1", tmp_still]
    try:
        subprocess.run(command, check=True)
        for tmp in (tmp_clip, tmp_still):
            os.chmod(tmp, 0o644)
        os.replace(tmp_clip, clip)
        os.replace(tmp_still, still)
    finally:
        for leftover in (tmp_clip, tmp_still):
            if os.path.exists(leftover):
                os.remove(leftover)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--scenes", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--clip", action="append", help="render only these clips")
    args = parser.parse_args()
    with open(args.scenes, encoding="utf-8") as f:
        scene = json.load(f)
    os.makedirs(args.out, exist_ok=True)
    names = args.clip or sorted(scene["clips"])
    for name in names:
        if name not in scene["clips"]:
            print(f"make-tutorial-clips: no clip '{name}' in {args.scenes}", file=sys.stderr)
            return 1
        try:
            render(scene, name, scene["clips"][name], args.out)
        except (OSError, subprocess.CalledProcessError) as error:
            print(f"make-tutorial-clips: {name}: {error}", file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
