#!/usr/bin/python3
"""ezdxf as the peer for DXF files as other programs write them (summaries as in ezdxf_peer.py).

  ezdxf_foreign.py check FILE           read FILE strictly, audit it, print the audit line and summary
  ezdxf_foreign.py write-r12 FILE       a release 12 drawing (no subclass markers; tables, blocks,
                                        attributes, a dimension, an old-style polyline; text in
                                        code page 1252)
  ezdxf_foreign.py write-codepage FILE  a release 2000 drawing whose text is in code page 1251
  ezdxf_foreign.py write-comments FILE  a release 2018 drawing with comment lines (999) between records
  ezdxf_foreign.py write-foreign FILE   a release 2018 drawing with objects and entities of kinds the
                                        library does not model (GEODATA, PDF underlay and definition,
                                        placeholder, an Xrecord with codes of 1000 and above)
Each write command prints the summary of the drawing it wrote. Summaries show \\U+XXXX escapes of
old files as the characters they stand for, so that a file and its rewrite in UTF-8 compare.
"""
import contextlib
import io
import sys

import ezdxf
from ezdxf.lldxf.encoding import decode_dxf_unicode

import ezdxf_peer


def print_decoded(lines):
    print("\n".join(decode_dxf_unicode(line) for line in lines))


FOREIGN_OBJECTS = ("GEODATA", "PDFDEFINITION")


def foreign_lines(doc):
    """The objects of foreign kinds, which the common summary leaves out."""
    return [f"OBJECT {o.dxftype()} #{o.dxf.handle}" for o in doc.objects if o.dxftype() in FOREIGN_OBJECTS]


def check(path):
    out = io.StringIO()
    with contextlib.redirect_stdout(out):
        ezdxf_peer.check(path)
    print_decoded(out.getvalue().splitlines() + foreign_lines(ezdxf.readfile(path)))


def write_r12(path):
    doc = ezdxf.new("R12")
    doc.layers.add("Wände", color=1)
    doc.layers.add("Notes", color=3)
    doc.styles.new("Narrow", dxfattribs={"font": "arial.ttf", "width": 0.8})
    door = doc.blocks.new("Door", base_point=(0, 0))
    door.add_line((0, 0), (1, 0))
    door.add_arc((0, 0), 1, 0, 90)
    door.add_attdef("WIDTH", (0.2, 0.2), dxfattribs={"height": 0.1}).dxf.text = "900"
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 5), dxfattribs={"layer": "Wände"})
    msp.add_point((3, 4, 5))
    msp.add_circle((5, 5), 2.5, dxfattribs={"color": 5})
    msp.add_arc((0, 10), 3, 30, 200)
    msp.add_text("Grüße, Ж", dxfattribs={"insert": (1, 2), "height": 0.5, "layer": "Notes", "style": "Narrow"})
    msp.add_blockref("Door", (40, 0), dxfattribs={"rotation": 30, "xscale": 2, "yscale": 2}).add_auto_attribs(
        {"WIDTH": "1000 mm"})
    msp.add_blockref("Door", (45, 5))
    msp.add_linear_dim(base=(0, -3), p1=(0, 0), p2=(10, 0), angle=0).render()
    msp.add_polyline2d([(20, 40), (25, 41), (27, 45)])
    doc.saveas(path)
    print_decoded(ezdxf_peer.summary(doc))


def write_codepage(path):
    doc = ezdxf.new("R2000")
    doc.encoding = "cp1251"
    doc.layers.add("Стены", color=1)
    door = doc.blocks.new("Дверь")
    door.add_line((0, 0), (1, 0))
    door.add_attdef("ШИРИНА", (0.2, 0.2), dxfattribs={"height": 0.1}).dxf.text = "900"
    msp = doc.modelspace()
    msp.add_text("Привет, мир", dxfattribs={"insert": (1, 2), "height": 0.5, "layer": "Стены"})
    msp.add_mtext("Первая\\PВторая", dxfattribs={"insert": (8, 8), "char_height": 0.7})
    msp.add_blockref("Дверь", (40, 0)).add_auto_attribs({"ШИРИНА": "1000"})
    doc.saveas(path)
    print_decoded(ezdxf_peer.summary(doc))


def write_comments(path):
    doc = ezdxf.new("R2018", setup=True)
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 5))
    msp.add_text("Hello", dxfattribs={"insert": (1, 2), "height": 0.5})
    block = doc.blocks.new("Mark")
    block.add_circle((0, 0), 1)
    msp.add_blockref("Mark", (3, 3))
    doc.saveas(path)
    with open(path, encoding="utf-8") as file:
        lines = file.read().splitlines()
    # A comment before every record and one at the end, as some libraries write them.
    commented = ["999", "written by the peer"]
    for i in range(0, len(lines) - 1, 2):
        if lines[i].strip() == "0":
            commented += ["999", f"record {i // 2}"]
        commented += lines[i:i + 2]
    commented += ["999", "the end"]
    with open(path, "w", encoding="utf-8") as file:
        file.write("\n".join(commented) + "\n")
    print_decoded(ezdxf_peer.summary(doc))


def write_foreign(path):
    doc = ezdxf.new("R2018", setup=True)
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 5))
    geodata = msp.new_geodata()
    geodata.dxf.design_point = (1, 2, 0)
    pdf = doc.add_underlay_def("plan.pdf", fmt="pdf", name="1")
    msp.add_underlay(pdf, insert=(5, 5), scale=2)
    doc.objects.add_placeholder(doc.rootdict.dxf.handle)
    xrecord = doc.objects.add_xrecord(doc.rootdict.dxf.handle)
    xrecord.reset([(1, "a"), (1000, "b"), (1071, 9)])
    doc.rootdict["FOREIGN_XRECORD"] = xrecord
    doc.saveas(path)
    print_decoded(ezdxf_peer.summary(doc) + foreign_lines(doc))


if __name__ == "__main__":
    commands = {"check": check, "write-r12": write_r12, "write-codepage": write_codepage,
                "write-comments": write_comments, "write-foreign": write_foreign}
    if len(sys.argv) != 3 or sys.argv[1] not in commands:
        sys.stderr.write(__doc__)
        sys.exit(2)
    commands[sys.argv[1]](sys.argv[2])
