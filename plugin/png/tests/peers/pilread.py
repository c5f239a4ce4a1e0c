#!/usr/bin/env python3
"""For every FILE: Pillow's decoding as straight RGBA bytes (red, green, blue, alpha) in
FILE.rgba, and the output of pngcheck -v, with its exit code, in FILE.check."""
import subprocess
import sys

from PIL import Image

for path in sys.argv[1:]:
    im = Image.open(path)
    im.load()
    open(path + '.rgba', 'wb').write(im.convert('RGBA').tobytes())
    done = subprocess.run(['pngcheck', '-v', path], capture_output=True, text=True)
    open(path + '.check', 'w').write('exit %d\n%s' % (done.returncode, done.stdout))
