#!/usr/bin/python3
# Writes C string literals with escapes and the bytes the host's gcc makes of them, for the
# CParser tests. Run by the build: gen-c-literals.py OUTPUT. Each line is the literal's source
# text and its bytes, both in hexadecimal, separated by a tab.
import os
import random
import subprocess
import sys
import tempfile

rng = random.Random(1154)


def piece():
    k = rng.randrange(10)
    if k == 0:
        return rng.choice(['\\n', '\\t', '\\a', '\\b', '\\f', '\\r', '\\v', '\\\\', '\\"', "\\'", '\\?'])
    if k == 1:
        return '\\%o' % rng.randrange(256)
    if k == 2:
        return '\\%03o' % rng.randrange(256)
    if k == 3:  # a hex escape ends at the first character that is no hex digit
        return '\\x%x' % rng.randrange(256) + rng.choice(['g', 'z', ' ', '-', '\\n'])
    if k == 4:
        return '\\u%04X' % rng.choice([0xE9, 0x20AC, 0x3042, 0xFFFD, 0x0100, 0xD7FF, 0xE000])
    if k == 5:
        return '\\U%08X' % rng.choice([0x1F600, 0x10FFFF, 0x20000, 0xE9])
    if k == 6:
        return rng.choice(['é', '€', 'ÿ', '日本'])
    if k == 7:
        return rng.choice(['\\q', '\\k'])  # unknown escapes stand for the letter
    return ''.join(rng.choice('abcdefghijklmnopqrstuvwxyz0123456789 ,.;:!#$%&()*+-/<=>@[]^_{|}~') for _ in range(rng.randrange(1, 8)))


literals = []
for i in range(400):
    parts = ['"' + ''.join(piece() for _ in range(rng.randrange(0, 6))) + '"' for _ in range(rng.randrange(1, 4))]
    literals.append(rng.choice([' ', '\n', '  \t']).join(parts))

with tempfile.TemporaryDirectory() as tmp:
    src = os.path.join(tmp, 'l.c')
    with open(src, 'w', encoding='utf-8') as f:
        f.write('#include <stdio.h>\n')
        for i, lit in enumerate(literals):
            f.write('static const char l%d[] = %s;\n' % (i, lit))
        f.write('int main(void) {\n')
        for i in range(len(literals)):
            f.write('\tfor(unsigned i = 0; i + 1 < sizeof(l%d); i++) printf("%%02x", (unsigned char)l%d[i]);\n'
                    '\tputchar(10);\n' % (i, i))
        f.write('\treturn 0;\n}\n')
    exe = os.path.join(tmp, 'l')
    subprocess.run(['gcc', '-w', '-finput-charset=UTF-8', '-fexec-charset=UTF-8', src, '-o', exe], check=True)
    bytes_ = subprocess.run([exe], check=True, capture_output=True, text=True).stdout.split('\n')

with open(sys.argv[1], 'w') as f:
    for lit, b in zip(literals, bytes_):
        f.write('%s\t%s\n' % (lit.encode('utf-8').hex(), b))
