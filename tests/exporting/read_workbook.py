"""Reads a workbook with openpyxl, a reader independent of the one that wrote it, and prints
what the output tests compare as JSON on standard output."""

import datetime
import json
import sys
import xml.etree.ElementTree as ElementTree
import zipfile

import openpyxl
from openpyxl.utils import get_column_letter


def color(value):
    return value.rgb if value is not None and isinstance(value.rgb, str) else None


def cell_value(value):
    if isinstance(value, (datetime.time, datetime.datetime, datetime.date)):
        return value.isoformat()
    return value


def sheet_data(sheet):
    cells = {}
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None and not cell.has_style:
                continue
            cells[cell.coordinate] = {
                "value": cell_value(cell.value),
                "type": cell.data_type,
                "format": cell.number_format,
                "bold": bool(cell.font.b),
                "font_color": color(cell.font.color),
                "size": cell.font.sz,
                "fill": color(cell.fill.fgColor) if cell.fill.fill_type == "solid" else None,
                "horizontal": cell.alignment.horizontal,
                "vertical": cell.alignment.vertical,
                "wrap": bool(cell.alignment.wrap_text),
            }
    widths = {}
    for index in range(1, sheet.max_column + 1):
        letter = get_column_letter(index)
        if letter in sheet.column_dimensions and sheet.column_dimensions[letter].width:
            widths[letter] = sheet.column_dimensions[letter].width
    return {
        "name": sheet.title,
        "cells": cells,
        "max_row": sheet.max_row,
        "widths": widths,
        "heights": {str(k): v.height for k, v in sheet.row_dimensions.items() if v.height},
        "freeze": sheet.freeze_panes,
        "filter": sheet.auto_filter.ref,
        "gridlines": sheet.sheet_view.showGridLines,
        "validations": [
            {"sqref": str(item.sqref), "type": item.type, "formula": item.formula1, "allow_blank": bool(item.allow_blank)}
            for item in sheet.data_validations.dataValidation
        ],
    }


def workbook_names(book):
    """The workbook-scoped defined names as name -> reference text. openpyxl 3.0 keeps them
    in a list under `definedName`; 3.1 made `defined_names` a mapping of name to entry."""
    names = book.defined_names
    entries = names.definedName if hasattr(names, "definedName") else names.values()
    return {item.name: item.attr_text for item in entries}


CUSTOM_NS = "{http://schemas.openxmlformats.org/officeDocument/2006/custom-properties}"
TYPES_NS = "{http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes}"


def custom_properties(book, path):
    """The text-valued custom document properties as name -> text. openpyxl 3.1 reads them
    into `custom_doc_props`; 3.0 does not read them, so its part is parsed here."""
    if hasattr(book, "custom_doc_props"):
        return {item.name: item.value for item in book.custom_doc_props.props if isinstance(item.value, str)}
    with zipfile.ZipFile(path) as archive:
        if "docProps/custom.xml" not in archive.namelist():
            return {}
        root = ElementTree.fromstring(archive.read("docProps/custom.xml"))
    found = {}
    for item in root.findall(CUSTOM_NS + "property"):
        text = item.find(TYPES_NS + "lpwstr")
        if text is not None:
            found[item.get("name")] = text.text or ""
    return found


def main():
    book = openpyxl.load_workbook(sys.argv[1])
    names = workbook_names(book)
    properties = book.properties
    print(json.dumps({
        "sheets": [sheet_data(sheet) for sheet in book.worksheets],
        "names": names,
        "properties": {
            "creator": properties.creator,
            "title": properties.title,
            "subject": properties.subject,
            "description": properties.description,
        },
        "custom_properties": custom_properties(book, sys.argv[1]),
    }, ensure_ascii=False))


main()
