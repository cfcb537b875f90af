#!/usr/bin/env python3
# Makes timestamp-only.pdf: python3 make_timestamp_only.py timestamp-only.pdf (run from the
# repository root, with the shared corpus beside it). A one-page document whose only signature is
# a document time stamp that no field refers to, added in an update of its own; the token comes
# from openssl ts acting as the testing CA's time-stamp authority.
import hashlib
import os
import subprocess
import sys
import tempfile

ROOT = os.path.join("..", "shared", "corpus", "signatures", "pki", "testing-ca", "root")
GAP = 8192  # bytes of token room; the hex string holds twice as many digits


def objects_section(objs, start):
    out, offsets = bytearray(), {}
    for n, body in objs:
        offsets[n] = start + len(out)
        out += f"{n} 0 obj\n".encode() + body + b"\nendobj\n"
    return out, offsets


def xref(offsets, start, trailer):
    first = min(offsets)
    head = "xref\n0 1\n0000000000 65535 f \n" if first == 1 else "xref\n"
    rows = "".join(f"{offsets[n]:010d} 00000 n \n" for n in sorted(offsets))
    return (head + f"{first} {len(offsets)}\n" + rows +
            f"trailer\n{trailer}\nstartxref\n{start}\n%%EOF\n").encode()


content = b"BT /F1 24 Tf 72 700 Td (Stamped, not signed) Tj ET"
base = bytearray(b"%PDF-1.7\n%\xe2\xe3\xcf\xd3\n")
section, offsets = objects_section([
    (1, b"<< /Type /Catalog /Pages 2 0 R >>"),
    (2, b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>"),
    (3, b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
        b"/Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> >>"),
    (4, f"<< /Length {len(content)} >>\nstream\n".encode() + content + b"\nendstream"),
], len(base))
base += section
start = len(base)
base += xref(offsets, start, "<< /Size 5 /Root 1 0 R >>")

range_room = 48
stamp = (b"<< /Type /DocTimeStamp /Filter /Adobe.PPKLite /SubFilter /ETSI.RFC3161 /ByteRange "
         + b"[" + b" " * range_room + b"] /Contents <" + b"0" * (2 * GAP) + b"> >>")
section, offsets = objects_section([(5, stamp)], len(base))
update = len(base) + len(section)
data = bytearray(base + section + xref(offsets, update, f"<< /Size 6 /Root 1 0 R /Prev {start} >>"))

gap_start = data.index(b"/Contents <", len(base)) + len(b"/Contents ")
gap_end = data.index(b">", gap_start) + 1
numbers = f"0 {gap_start} {gap_end} {len(data) - gap_end}".encode().ljust(range_room)
at = data.index(b"/ByteRange [", len(base)) + len(b"/ByteRange [")
data[at:at + range_room] = numbers
digest = hashlib.sha256(bytes(data[:gap_start]) + bytes(data[gap_end:])).hexdigest()

with tempfile.TemporaryDirectory() as temp:
    def path(name): return os.path.join(temp, name)
    pfx = os.path.join(ROOT, "tsa.pfx")
    subprocess.run(["openssl", "pkcs12", "-in", pfx, "-passin", "pass:", "-nodes", "-nocerts",
                    "-out", path("tsa.key")], check=True)
    subprocess.run(["openssl", "pkcs12", "-in", pfx, "-passin", "pass:", "-nokeys", "-clcerts",
                    "-out", path("tsa.crt")], check=True)
    with open(path("serial"), "w") as f:
        f.write("01\n")
    with open(path("ts.cnf"), "w") as f:
        f.write(f"[ tsa ]\ndefault_tsa = t\n[ t ]\nserial = {path('serial')}\nsigner_digest = sha256\n"
                "default_policy = 1.2.3.4.1\ndigests = sha256\ness_cert_id_alg = sha256\n")
    subprocess.run(["openssl", "ts", "-query", "-digest", digest, "-sha256", "-cert", "-out",
                    path("request.tsq")], check=True)
    subprocess.run(["openssl", "ts", "-reply", "-config", path("ts.cnf"), "-queryfile",
                    path("request.tsq"), "-signer", path("tsa.crt"), "-inkey", path("tsa.key"),
                    "-token_out", "-out", path("token.der")], check=True, capture_output=True)
    token = open(path("token.der"), "rb").read()
assert len(token) <= GAP
data[gap_start + 1:gap_start + 1 + 2 * len(token)] = token.hex().upper().encode()
open(sys.argv[1], "wb").write(data)
