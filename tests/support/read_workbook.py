#!/usr/bin/python3
"""Prints what a written workbook holds as JSON, for the tests to compare with what they expect.

For each sheet in order: its name, every cell that has a value or a style (value, fill colour, font,
alignment, borders), the merged ranges as openpyxl reads them and as the sheet's XML lists them
(duplicates included), the row heights and the column widths.
"""
import json
import re
import sys
import zipfile

import openpyxl


def colour(value):
    return value.rgb if value is not None and isinstance(value.rgb, str) else None


def main(path):
    book = openpyxl.load_workbook(path)
    with zipfile.ZipFile(path) as archive:
        raw = {name: archive.read(name).decode("utf-8") for name in archive.namelist()}
    sheets = []
    for index, sheet in enumerate(book.worksheets):
        xml = raw.get("xl/worksheets/sheet%d.xml" % (index + 1), "")
        # openpyxl drops the style of merged cells other than the first, so styles are taken from
        # each cell's style index in the sheet's XML.
        style_of = {ref: int(s) for ref, s in re.findall(r'<c r="([A-Z]+[0-9]+)" s="([0-9]+)"', xml)}
        refs = set(style_of)
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is not None:
                    refs.add(cell.coordinate)
        cells = {}
        for ref in refs:
            style = book._cell_styles[style_of.get(ref, 0)]
            font = book._fonts[style.fontId]
            fill = book._fills[style.fillId]
            border = book._borders[style.borderId]
            alignment = book._alignments[style.alignmentId]
            cells[ref] = {
                "value": sheet[ref].value,
                "fill": colour(fill.fgColor) if fill.fill_type == "solid" else None,
                "fontColor": colour(font.color) if font.color is not None else None,
                "fontName": font.name,
                "fontSize": font.sz,
                "bold": bool(font.b),
                "horizontal": alignment.horizontal,
                "vertical": alignment.vertical,
                "wrap": bool(alignment.wrap_text),
                "border": all(getattr(border, side).style == "thin" for side in ("left", "right", "top", "bottom")),
            }
        sheets.append({
            "name": sheet.title,
            "cells": cells,
            "merged": sorted(str(r) for r in sheet.merged_cells.ranges),
            "mergeRefs": re.findall(r'<mergeCell ref="([A-Z0-9:]+)"', xml),
            "rowHeights": {str(k): v.ht for k, v in sheet.row_dimensions.items() if v.ht is not None},
            "widths": {k: v.width for k, v in sheet.column_dimensions.items() if v.customWidth},
        })
    json.dump({"sheets": sheets}, sys.stdout)


if __name__ == "__main__":
    main(sys.argv[1])
