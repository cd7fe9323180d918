#!/usr/bin/python3
"""The module's SOAP contracts as an independent peer sees them.

Runs `norva-contracts list` and `norva-contracts wsdl`, loads every WSDL with zeep (Debian's
python3-zeep), checks that every interface, operation, parameter and type of the registries is
there with its namespace, and validates the sample messages that our serialiser writes
(`contract_samples`) against the published schemas with lxml.

    peer_check.py NORVA_CONTRACTS CONTRACT_SAMPLES WORKDIR
"""

import collections
import os
import shutil
import subprocess
import sys

from lxml import etree
import zeep
from zeep.wsdl import Document
from zeep.transports import Transport

XS = "http://www.w3.org/2001/XMLSchema"
WSDL = "http://schemas.xmlsoap.org/wsdl/"

failures = []


def fail(message):
    failures.append(message)


def registrations(tool):
    out = subprocess.run([tool, "list"], check=True, capture_output=True, text=True).stdout
    reg = collections.defaultdict(list)
    for line in out.splitlines():
        fields = line.split("\t")
        reg[fields[0]].append(fields[1:])
    return reg


def qname(ns, name):
    return f"{{{ns}}}{name}"


def option(options, setting):
    key = setting + '="'
    at = options.find(key)
    if at < 0:
        return None
    return options[at + len(key):options.index('"', at + len(key))]


def body_elements(part):
    """Names and elements of an operation message's body (document wrapper or rpc parts)."""
    body = part.body
    if body is None:
        return {}
    return dict(body.type.elements)


def check_interface(doc, unit, intf, info, reg):
    guid, tns, style = info
    binding = doc.bindings.get(qname(tns, intf + "Binding"))
    if binding is None:
        fail(f"{unit}.{intf}: no binding in the WSDL")
        return
    operations = [o for o in reg["operation"] if o[0] == unit and o[1] == intf]
    if len(binding._operations) != len(operations):
        fail(f"{unit}.{intf}: {len(binding._operations)} operations in the WSDL, "
             f"{len(operations)} registered")
    params = collections.defaultdict(list)
    for p in reg["param"]:
        if p[0] == unit and p[1] == intf:
            params[p[2]].append(p[3:])
    entries = collections.defaultdict(dict)
    for e in reg["entry"]:
        if e[0] == unit and e[1] == intf:
            entries[e[2]][e[3]] = (e[4], int(e[5]))
    for _, _, op, action, result_ns, result_wire in operations:
        where = f"{unit}.{intf}.{op}"
        try:
            bop = binding.get(op)
        except Exception as e:  # zeep raises its own error for unknown operations
            fail(f"{where}: not in the WSDL ({e})")
            continue
        if (bop.soapaction or "") != action:
            fail(f"{where}: SOAP action {bop.soapaction!r}, registered {action!r}")
        inputs = body_elements(bop.input)
        for name, ns, wire in params[op]:
            element = inputs.get(name)
            if element is None:
                fail(f"{where}: parameter {name} missing")
                continue
            check_type(where + "." + name, element, ns, wire)
            entry = entries[op].get(name)
            if entry:
                check_entry(where + "." + name, element, entry)
        outputs = body_elements(bop.output)
        if result_ns == "-" and result_wire == "-":
            if outputs:
                fail(f"{where}: no result registered, the WSDL has {list(outputs)}")
            continue
        result_name = [n for n, e in entries[op].items() if n not in
                       {p[0] for p in params[op]}]
        names = result_name or ([op + "Result"] if style == "document" else ["return"])
        element = outputs.get(names[0])
        if element is None:
            fail(f"{where}: result element {names[0]} missing (has {list(outputs)})")
        elif result_ns != "-":
            check_type(where + "." + names[0], element, result_ns, result_wire)
            if names[0] in entries[op]:
                check_entry(where + "." + names[0], element, entries[op][names[0]])


def check_type(where, element, ns, wire):
    """The element's type is the registered wire type in its namespace."""
    t = element.type
    if t.qname is None or t.qname.localname == element.name:
        return  # a list with another item name is anonymous; check_entry checks its items
    if ns == XS:
        if t.qname.localname != wire:
            fail(f"{where}: type {t.qname}, registered xs:{wire}")
        return
    if t.qname.namespace != ns or t.qname.localname != wire:
        fail(f"{where}: type {t.qname}, registered {{{ns}}}{wire}")


def check_entry(where, element, entry):
    options, flags = entry
    ns = option(options, "Namespace")
    if ns and element.type.qname is not None and element.type.qname.namespace != ns:
        fail(f"{where}: type namespace {element.type.qname.namespace}, option {ns}")
    if flags & 4 and not element.nillable:
        fail(f"{where}: registered nillable, not nillable in the WSDL")
    item = option(options, "ArrayItemName")
    if item and hasattr(element.type, "elements"):
        items = [n for n, _ in element.type.elements]
        if items and items != [item]:
            fail(f"{where}: list items {items}, option {item}")


def check_types(doc, unit, reg):
    for t_unit, ns, wire, kind, name in reg["type"]:
        if t_unit != unit:
            continue
        where = f"{unit}: {kind} {name} ({{{ns}}}{wire})"
        try:
            doc.types.get_type(qname(ns, wire))
            if kind == "class":
                doc.types.get_element(qname(ns, wire))
        except Exception as e:
            fail(f"{where}: not in the WSDL ({type(e).__name__}: {e})")


def schemas_of(wsdl_path, out_dir):
    """The WSDL's schemas as files that import each other, and one schema importing them all."""
    tree = etree.parse(wsdl_path)
    schemas = tree.getroot().findall(f"{{{WSDL}}}types/{{{XS}}}schema")
    files = {}
    os.makedirs(out_dir, exist_ok=True)
    for i, schema in enumerate(schemas):
        files[schema.get("targetNamespace")] = os.path.join(out_dir, f"schema{i}.xsd")
    for schema in schemas:
        # The WSDL declares the prefixes on its root; a schema file needs them itself.
        copy = etree.Element(schema.tag, nsmap=tree.getroot().nsmap)
        for k, v in schema.attrib.items():
            copy.set(k, v)
        for child in schema:
            copy.append(child)
        for imp in copy.findall(f"{{{XS}}}import"):
            imp.set("schemaLocation", files[imp.get("namespace")])
        etree.ElementTree(copy).write(files[schema.get("targetNamespace")])
    master = etree.Element(f"{{{XS}}}schema", nsmap={"xs": XS})
    for ns, path in files.items():
        etree.SubElement(master, f"{{{XS}}}import", namespace=ns, schemaLocation=path)
    return etree.XMLSchema(master)


def main(argv):
    tool, samples_tool, work = argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    wsdl_dir, sample_dir = os.path.join(work, "wsdl"), os.path.join(work, "samples")
    reg = registrations(tool)
    subprocess.run([tool, "wsdl", wsdl_dir], check=True)
    subprocess.run([samples_tool, sample_dir], check=True)
    transport = Transport()
    unit_schema = {}
    checked = 0
    for unit, intf, guid, tns, style in reg["interface"]:
        path = os.path.join(wsdl_dir, f"{unit}.{intf}.wsdl")
        try:
            doc = Document(path, transport, settings=zeep.Settings(strict=True))
        except Exception as e:
            fail(f"{unit}.{intf}: zeep cannot load the WSDL: {type(e).__name__}: {e}")
            continue
        check_interface(doc, unit, intf, (guid, tns, style), reg)
        check_types(doc, unit, reg)
        if unit not in unit_schema:
            try:
                unit_schema[unit] = schemas_of(path, os.path.join(work, "xsd", unit))
            except etree.XMLSchemaParseError as e:
                fail(f"{unit}: lxml cannot read the schemas: {e}")
        checked += 1
    samples = sorted(os.listdir(sample_dir))
    for sample in samples:
        unit = sample.split(".")[0]
        schema = unit_schema.get(unit)
        if schema is None:
            fail(f"{sample}: no schema of unit {unit}")
            continue
        document = etree.parse(os.path.join(sample_dir, sample))
        if not schema.validate(document):
            fail(f"{sample}: {schema.error_log.filter_from_errors()[:3]}")
    print(f"peer_check: {checked} WSDL documents, {len(reg['operation'])} operations, "
          f"{len(reg['type'])} types, {len(samples)} sample messages")
    for f in failures[:60]:
        print("FAIL", f)
    if len(failures) > 60:
        print(f"... and {len(failures) - 60} more")
    return 1 if failures or not samples or not checked else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
