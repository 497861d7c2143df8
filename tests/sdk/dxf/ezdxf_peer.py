#!/usr/bin/python3
"""ezdxf as the independent peer of the drawing file tests.

  ezdxf_peer.py check FILE   read FILE, audit it, print the audit line and the drawing summary
  ezdxf_peer.py write FILE   write a drawing with the entities the library models and some it does
                             not (IMAGE with IMAGEDEF, extra table records, an XRECORD, a
                             DICTIONARYVAR), then print its summary
  ezdxf_peer.py write-kept FILE  write a drawing with the details a reader must keep as read (block
                             units and flags, true colours, dimension text positions), print them
  ezdxf_peer.py kept FILE    read FILE, audit it, print the audit line and those details

The summary lists, per block (sorted by name), the entities in order, one line each:
"TYPE #handle details", numbers with six decimals; then the table records and objects that the
tests compare, and last the insertion base ("INSBASE x,y,z", header variable $INSBASE). The C++
side prints the same lines for the kinds it models.
"""
import math
import sys

import ezdxf
from ezdxf.math import Vec3


def num(value):
    text = f"{float(value):.6f}"
    return "0.000000" if text == "-0.000000" else text


def pt(point):
    v = Vec3(point)
    return f"{num(v.x)},{num(v.y)},{num(v.z)}"


def edge_start(edge):
    """Where a hatch edge starts in the sense it runs (clockwise arcs run from their end angle)."""
    kind = int(edge.type)
    if kind == 1:
        return edge.start
    if kind == 4:
        return edge.control_points[0]
    return edge.start_point if edge.ccw else edge.end_point


def edge_path(path):
    """An edge path by its edge types ("e" then 1 line, 2 arc, 3 ellipse, 4 spline) and starts."""
    types = "".join(str(int(edge.type)) for edge in path.edges)
    starts = ";".join(f"{num(Vec3(edge_start(edge)).x)},{num(Vec3(edge_start(edge)).y)}" for edge in path.edges)
    return f"e{types}:{starts}"


def describe_entity(e):
    t = e.dxftype()
    d = e.dxf
    head = f"{t} #{d.handle} layer={d.layer}"
    if t == "LINE":
        return f"{head} {pt(d.start)} {pt(d.end)}"
    if t == "POINT":
        return f"{head} {pt(d.location)}"
    if t == "CIRCLE":
        return f"{head} {pt(d.center)} r={num(d.radius)}"
    if t == "ARC":
        return f"{head} {pt(d.center)} r={num(d.radius)} a={num(d.start_angle)}..{num(d.end_angle)}"
    if t == "ELLIPSE":
        return (f"{head} {pt(d.center)} major={pt(d.major_axis)} ratio={num(d.ratio)} "
                f"p={num(d.start_param)}..{num(d.end_param)}")
    if t == "LWPOLYLINE":
        vertices = " ".join(f"{num(x)},{num(y)},{num(b)}" for x, y, s, w, b in e.get_points("xyseb"))
        return f"{head} closed={int(e.closed)} {vertices}"
    if t == "TEXT":
        return f"{head} {pt(d.insert)} h={num(d.height)} '{d.text}'"
    if t == "MTEXT":
        return f"{head} {pt(d.insert)} h={num(d.char_height)} '{e.text}'"
    if t == "HATCH":
        loops = " ".join(str(len(p.vertices)) if hasattr(p, "vertices") else edge_path(p) for p in e.paths)
        return f"{head} pattern={d.pattern_name} solid={d.solid_fill} loops={len(e.paths)} [{loops}]"
    if t == "INSERT":
        attribs = " ".join(f"{a.dxf.tag}='{a.dxf.text}'" for a in e.attribs)
        grid = ""
        if d.column_count > 1 or d.row_count > 1:
            grid = f" grid={d.column_count}x{d.row_count} spacing={num(d.column_spacing)},{num(d.row_spacing)}"
        return (f"{head} {d.name} {pt(d.insert)} s={num(d.xscale)},{num(d.yscale)},{num(d.zscale)} "
                f"rot={num(d.rotation)}{grid} attribs=[{attribs}]")
    if t == "ATTDEF":
        return f"{head} tag={d.tag} {pt(d.insert)} '{d.text}'"
    if t == "DIMENSION":
        kind = d.dimtype & 15
        points = [d.defpoint2, d.defpoint3] + ([d.defpoint4, d.defpoint] if kind == 5 else [])
        return f"{head} type={kind} " + " ".join(pt(p) for p in points) + f" block={bool(d.get('geometry'))}"
    if t == "MLINE":
        return f"{head} style={d.style_name} " + " ".join(pt(v) for v in e.get_locations())
    if t == "SPLINE":
        points = list(e.control_points) + list(e.fit_points)
        return f"{head} degree={d.degree} control={len(e.control_points)} fit={len(e.fit_points)} " + " ".join(pt(p) for p in points)
    if t == "3DFACE":
        return f"{head} {pt(d.vtx0)} {pt(d.vtx1)} {pt(d.vtx2)} {pt(d.vtx3)}"
    if t == "POLYLINE":
        return f"{head} vertices={len(e.vertices)} " + " ".join(
            f"{pt(v.dxf.location)},{num(v.dxf.bulge)}" for v in e.vertices)
    if t == "SOLID":
        return f"{head} {pt(d.vtx0)} {pt(d.vtx1)} {pt(d.vtx2)} {pt(d.vtx3)}"
    if t == "LEADER":
        return f"{head} vertices=" + " ".join(pt(v) for v in e.vertices)
    # Kinds the library does not model: enough to see them kept.
    if t == "IMAGE":
        return f"{head} {pt(d.insert)} def=#{d.image_def_handle}"
    return head


def summary(doc):
    lines = []
    for block in sorted(doc.blocks, key=lambda b: b.name):
        entities = list(block)
        lines.append(f"BLOCK {block.name} entities={len(entities)}")
        lines.extend("  " + describe_entity(e) for e in entities)
    for layer in sorted(doc.layers, key=lambda r: r.dxf.name.lower()):
        lines.append(f"LAYER {layer.dxf.name} color={layer.dxf.color} linetype={layer.dxf.linetype}")
    for ltype in sorted(doc.linetypes, key=lambda r: r.dxf.name.lower()):
        pattern = [tag.value for tag in ltype.pattern_tags.tags if tag.code in (40, 49)]
        lines.append(f"LTYPE {ltype.dxf.name} pattern=" + ",".join(num(v) for v in pattern))
    for name, table in (("VIEW", doc.views), ("UCS", doc.ucs), ("STYLE", doc.styles), ("DIMSTYLE", doc.dimstyles)):
        for record in sorted(table, key=lambda r: r.dxf.name.lower()):
            lines.append(f"{name} {record.dxf.name}")
    kept = ("IMAGEDEF", "DICTIONARYVAR", "XRECORD")
    for obj in sorted(doc.objects, key=lambda o: int(o.dxf.handle, 16)):
        if obj.dxftype() in kept:
            extra = ""
            if obj.dxftype() == "IMAGEDEF":
                extra = f" {obj.dxf.filename}"
            elif obj.dxftype() == "DICTIONARYVAR":
                extra = f" {obj.dxf.value}"
            elif obj.dxftype() == "XRECORD":
                extra = " " + " ".join(f"{c}={v}" for c, v in obj.tags)
            lines.append(f"OBJECT {obj.dxftype()} #{obj.dxf.handle}{extra}")
    lines.append(f"INSBASE {pt(doc.header.get('$INSBASE', (0, 0, 0)))}")
    return lines


def check(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    print(f"AUDIT errors={len(auditor.errors)} fixes={len(auditor.fixes)}")
    for error in auditor.errors:
        print(f"AUDIT-ERROR {error.code} {error.message}")
    for fix in auditor.fixes:
        print(f"AUDIT-FIX {fix.code} {fix.message}")
    print("\n".join(summary(doc)))


def write(path):
    doc = ezdxf.new("R2018", setup=True)
    doc.header["$INSBASE"] = (12.5, -3, 0.25)
    doc.layers.add("Walls", color=1)
    doc.layers.add("Notes", color=3, linetype="DASHED")
    doc.views.new("Front")
    doc.ucs.new("Tilted", dxfattribs={"origin": (1, 2, 3)})
    msp = doc.modelspace()

    msp.add_line((0, 0), (10, 5), dxfattribs={"layer": "Walls"})
    msp.add_point((3, 4, 5))
    msp.add_circle((5, 5), 2.5)
    msp.add_arc((0, 10), 3, 30, 200)
    msp.add_ellipse((20, 0), major_axis=(4, 1, 0), ratio=0.5, start_param=0.5, end_param=5)
    msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (4, 0, 0, 0, 0), (4, 3, 0, 0, -1), (0, 3)], format="xyseb", close=True)
    msp.add_text("Hello", dxfattribs={"insert": (1, 2), "height": 0.5, "layer": "Notes"})
    msp.add_mtext("Line one\\PLine two", dxfattribs={"insert": (8, 8), "char_height": 0.7})
    hatch = msp.add_hatch(color=2)
    hatch.paths.add_polyline_path([(30, 0), (34, 0), (34, 3), (30, 3)], is_closed=True)
    hatch.paths.add_polyline_path([(31, 1, 0), (33, 1, 0.5), (31, 2, 0)], is_closed=True)

    door = doc.blocks.new("Door", base_point=(0, 0))
    door.add_line((0, 0), (1, 0))
    door.add_arc((0, 0), 1, 0, 90)
    door.add_attdef("WIDTH", (0.2, 0.2), dxfattribs={"height": 0.1}).dxf.text = "900"
    msp.add_blockref("Door", (40, 0), dxfattribs={"rotation": 30, "xscale": 2, "yscale": 2}).add_auto_attribs(
        {"WIDTH": "1000"})
    msp.add_blockref("Door", (45, 5))

    msp.add_linear_dim(base=(0, -3), p1=(0, 0), p2=(10, 0), angle=0).render()
    msp.add_aligned_dim(p1=(0, 0), p2=(4, 3), distance=1).render()
    msp.add_angular_dim_3p(base=(55, 5), center=(50, 0), p1=(55, 0), p2=(50, 5)).render()
    msp.add_mline([(60, 0), (70, 0), (70, 5)])

    msp.add_blockref("Door", (50, 20), dxfattribs={"column_count": 3, "row_count": 2, "column_spacing": 2.5,
                                                   "row_spacing": -3, "rotation": 15})
    msp.add_spline([(0, 20), (5, 25), (10, 20), (15, 25)])
    msp.add_open_spline([(20, 20), (22, 26), (27, 24), (30, 20), (33, 22)], degree=3)
    msp.add_rational_spline([(40, 20), (42, 26), (47, 24), (50, 20)], weights=[1, 2, 0.5, 1], degree=3)
    msp.add_3dface([(0, 30, 0), (5, 30, 1), (5, 35, 2), (0, 35, 3)])
    msp.add_solid([(10, 30), (14, 30), (10, 33), (14, 34)], dxfattribs={"color": 4})
    msp.add_solid([(20, 30), (24, 30), (22, 33)])
    msp.add_polyline3d([(0, 40, 0), (5, 40, 1), (5, 45, 2)])
    msp.add_polyline2d([(10, 40, 0, 0, 0.5), (15, 40, 0, 0, 0), (15, 45, 0, 0, -1)], format="xyseb", close=True)
    msp.add_polyline2d([(20, 40), (25, 41), (27, 45)])
    msp.add_leader([(30, 40), (33, 43), (36, 43)])
    hatch = msp.add_hatch(color=3)
    edges = hatch.paths.add_edge_path(flags=1)
    edges.add_line((40, 40), (50, 40))
    edges.add_ellipse((50, 43), major_axis=(0, -3), ratio=0.5, start_angle=0, end_angle=180)
    edges.add_spline(control_points=[(50, 46), (47, 49), (43, 49), (40, 46)], knot_values=[0, 0, 0, 0, 1, 1, 1, 1],
                     degree=3)
    edges.add_line((40, 46), (40, 40))
    hole = hatch.paths.add_edge_path()
    hole.add_arc((45, 43), radius=1, start_angle=0, end_angle=360)
    hole_cw = hatch.paths.add_edge_path()
    hole_cw.add_ellipse((44, 41.5), major_axis=(0.5, 0), ratio=0.5, start_angle=30, end_angle=300, ccw=False)
    hole_cw.add_line(hole_cw.edges[0].start_point, hole_cw.edges[0].end_point)

    # Kinds the library keeps without modelling them.
    image_def = doc.add_image_def("photo.png", size_in_pixel=(640, 480))
    msp.add_image(image_def, insert=(80, 0), size_in_units=(6.4, 4.8))
    doc.objects.add_dictionary_var(doc.rootdict.dxf.handle, "kept value")
    xrecord = doc.objects.add_xrecord(doc.rootdict.dxf.handle)
    xrecord.reset([(1, "text"), (40, 2.5), (90, 7)])
    doc.rootdict["PEER_XRECORD"] = xrecord
    doc.saveas(path)
    print("\n".join(summary(doc)))


def kept_details(doc):
    lines = []
    for record in sorted(doc.block_records, key=lambda r: r.dxf.name.lower()):
        d = record.dxf
        if not d.name.startswith("*"):
            lines.append(f"BLOCK_RECORD {d.name} units={d.units} explode={d.explode} scale={d.scale}")
    for e in doc.modelspace():
        d = e.dxf
        if d.hasattr("true_color"):
            color = d.color if d.hasattr("color") else "-"
            lines.append(f"COLOR {e.dxftype()} #{d.handle} color={color} rgb={d.true_color:06x} "
                         f"name={d.get('color_name', '-')}")
        if e.dxftype() == "DIMENSION":
            lines.append(f"DIMENSION #{d.handle} dimtype={d.dimtype} text={pt(d.text_midpoint)}")
    return lines


def write_kept(path):
    doc = ezdxf.new("R2018", setup=True)
    block = doc.blocks.new("Millimetres")
    block.block_record.dxf.units = 4
    block.block_record.dxf.explode = 0
    block.block_record.dxf.scale = 1
    block.add_line((0, 0), (1, 0))
    msp = doc.modelspace()
    msp.add_blockref("Millimetres", (0, 0))
    msp.add_line((0, 0), (1, 1), dxfattribs={"color": 5}).rgb = (10, 200, 30)
    circle = msp.add_circle((0, 0), 1)
    circle.rgb = (1, 2, 3)
    circle.dxf.color_name = "Book$Name"
    # ezdxf places the text by its own rules and flags the block as the dimension's alone (32).
    msp.add_linear_dim(base=(0, -3), p1=(0, 0), p2=(10, 0), angle=0).render()
    msp.add_aligned_dim(p1=(0, 0), p2=(4, 3), distance=1).render()
    msp.add_angular_dim_3p(base=(55, 5), center=(50, 0), p1=(55, 0), p2=(50, 5)).render()
    doc.saveas(path)
    print("\n".join(kept_details(doc)))


def kept(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    print(f"AUDIT errors={len(auditor.errors)} fixes={len(auditor.fixes)}")
    print("\n".join(kept_details(doc)))


if __name__ == "__main__":
    commands = {"check": check, "write": write, "write-kept": write_kept, "kept": kept}
    if len(sys.argv) != 3 or sys.argv[1] not in commands:
        sys.stderr.write(__doc__)
        sys.exit(2)
    commands[sys.argv[1]](sys.argv[2])
