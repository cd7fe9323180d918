#!/usr/bin/env python3
"""Generates the C++ classes and the registration code of one service-contract unit.

Input: a contract definition file (services/<Unit>/<Unit>.contract, format described in
services/README.md) and the namespace roots file (services/namespace-roots.conf).
Output, into --out/<Unit>/: <Unit>.h, <Unit>_Types<N>.cpp (classes, a few hundred per file so
large units compile in parallel) and <Unit>_Registration.cpp.

    python3 contractgen.py --roots ROOTS --out DIR UNIT.contract
    python3 contractgen.py --list-outputs --out DIR UNIT.contract

Standard library only; the build runs it, nobody edits its output.
"""

import argparse
import os
import re
import sys

CLASSES_PER_FILE = 150

SCALARS = {
    # contract type: (C++ storage, simple XML type for list items, kind)
    "text": ("QString", "string", "text"),
    "int16": ("qint16", "short", "number"),
    "int32": ("qint32", "int", "number"),
    "int64": ("qint64", "long", "number"),
    "uint8": ("quint8", "unsignedByte", "number"),
    "double": ("double", "double", "number"),
    "bool": ("bool", "boolean", "number"),
    "variant": ("QVariant", "anyType", "variant"),
    "datetime": ("std::unique_ptr<::norva::platform::soap::XSDateTime>", "dateTime", "datetime"),
    "decimal": ("std::unique_ptr<::norva::platform::soap::XSDecimal>", "decimal", "decimal"),
    "xml": ("::norva::platform::soap::XmlDocumentRef", None, "xml"),
    "byte": ("quint8", "unsignedByte", "number"),
}
SIMPLE_TYPEINFO = {"text": "string", "int16": "int16", "int32": "int32", "int64": "int64",
                   "uint8": "unsignedByte", "double": "doubleType", "bool": "boolean",
                   "variant": "anyType", "byte": "unsignedByte", "decimal": "decimal",
                   "datetime": "dateTime", "xml": "anyType"}
CPP_KEYWORDS = set("""alignas alignof and and_eq asm auto bitand bitor bool break case catch char
char8_t char16_t char32_t class compl concept const consteval constexpr constinit const_cast
continue co_await co_return co_yield decltype default delete do double dynamic_cast else enum
explicit export extern false float for friend goto if inline int long mutable namespace new
noexcept not not_eq nullptr operator or or_eq private protected public register
reinterpret_cast requires return short signed sizeof static static_assert static_cast struct
switch template this thread_local throw true try typedef typeid typename union unsigned using
virtual void volatile wchar_t while xor xor_eq signals slots emit foreach""".split())


class DefinitionError(Exception):
    pass


def ident(name):
    """A C++ identifier for a contract name."""
    if not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", name):
        name = "_" + re.sub(r"[^A-Za-z0-9_]", "_", name)
    return name + "_" if name in CPP_KEYWORDS else name


def cpp_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


class Member:
    def __init__(self, name, type_name, nullable, flags, item, line):
        self.name, self.type, self.nullable = name, type_name, nullable
        self.flags, self.item, self.line = flags, item, line


class TypeDef:
    def __init__(self, kind, name, line):
        self.kind, self.name, self.line = kind, name, line
        self.ns = None
        self.wire = None
        self.base = None
        self.element = None
        self.item = None           # lists: element type
        self.item_name = None      # lists: item element name override
        self.registered = True
        self.values = []           # enumerations
        self.alias_of = None       # aliases
        self.members = []
        self.defaults = None
        self.is_element_of = None  # element classes generated from a member class

    def wire_name(self):
        return self.wire or self.name


class Param:
    def __init__(self, name, type_name, nullable, mode):
        self.name, self.type, self.nullable, self.mode = name, type_name, nullable, mode


class Operation:
    def __init__(self, name, params, result, line):
        self.name, self.params, self.result, self.line = name, params, result, line


class Interface:
    def __init__(self, name, guid, line):
        self.name, self.guid, self.line = name, guid, line
        self.ns = None
        self.encoding = None
        self.soapaction = ""
        self.document = False
        self.entries = None  # (return-name pattern, return flags, param flags, namespace options)
        self.operations = []


class Unit:
    def __init__(self, path):
        self.path = path
        self.name = None
        self.defaults = "wcf"
        self.namespaces = {}       # alias -> URI
        self.ns_order = []
        self.interfaces = []
        self.types = []            # registration order
        self.by_name = {}


def read_roots(path):
    roots = {}
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            if "=" not in line:
                raise DefinitionError(f"{path}:{number}: expected 'role = uri'")
            key, value = (part.strip() for part in line.split("=", 1))
            roots[key] = value
    return roots


def logical_lines(path):
    """Lines without comments; an op line continues until its parentheses close."""
    with open(path, encoding="utf-8") as f:
        pending, start = None, 0
        for number, raw in enumerate(f, 1):
            line = re.sub(r"(^|\s)#.*$", "", raw).strip()
            if not line:
                continue
            if pending is not None:
                pending += " " + line
            else:
                pending, start = line, number
            if pending.count("(") > pending.count(")"):
                continue
            yield start, pending
            pending = None
        if pending is not None:
            raise DefinitionError(f"{path}:{start}: unclosed parenthesis")


def parse_options(words, allowed, where):
    """Keyword/value pairs and bare flags after a declaration."""
    result, i = {}, 0
    while i < len(words):
        key = words[i]
        if key not in allowed:
            raise DefinitionError(f"{where}: unexpected '{key}'")
        if allowed[key]:
            if i + 1 >= len(words):
                raise DefinitionError(f"{where}: '{key}' needs a value")
            result[key] = words[i + 1]
            i += 2
        else:
            result[key] = True
            i += 1
    return result


def parse_type_ref(text):
    text = text.strip()
    nullable = text.endswith("?")
    return (text[:-1] if nullable else text), nullable


def parse(path, roots):
    unit = Unit(path)
    block = None
    for number, line in logical_lines(path):
        where = f"{path}:{number}"
        words = line.split()
        head = words[0]
        if block is not None and head == "end":
            block = None
            continue
        if isinstance(block, Interface):
            parse_interface_line(unit, block, words, line, where, number)
            continue
        if isinstance(block, TypeDef):
            parse_member(block, words, where, number)
            continue
        if head == "unit":
            unit.name = words[1]
        elif head == "defaults":
            unit.defaults = words[1]
        elif head == "namespace":
            alias, how = words[1], words[2]
            if how == "role":
                if words[3] not in roots:
                    raise DefinitionError(f"{where}: unknown namespace role '{words[3]}'")
                uri = roots[words[3]]
            elif how == "datacontract":
                uri = roots["datacontract-root"].rstrip("/") + "/2004/07/" + words[3]
            elif how == "uri":
                uri = words[3]
            else:
                raise DefinitionError(f"{where}: namespace kinds are role, datacontract, uri")
            unit.namespaces[alias] = uri
            unit.ns_order.append(alias)
        elif head == "interface":
            block = Interface(words[1], words[2], number)
            unit.interfaces.append(block)
        elif head == "class":
            t = TypeDef("class", words[1], number)
            rest = words[2:]
            if rest and rest[0] == ":":
                t.base = rest[1]
                rest = rest[2:]
            o = parse_options(rest, {"ns": 1, "wire": 1, "element": 1, "defaults": 1}, where)
            t.ns, t.wire, t.element, t.defaults = o.get("ns"), o.get("wire"), o.get("element"), \
                o.get("defaults")
            add_type(unit, t, where)
            block = t
        elif head == "list":
            if len(words) < 4 or words[2] != "of":
                raise DefinitionError(f"{where}: list NAME of TYPE ...")
            t = TypeDef("list", words[1], number)
            t.item = words[3]
            o = parse_options(words[4:], {"ns": 1, "wire": 1, "item": 1, "unregistered": 0},
                              where)
            t.ns, t.wire, t.item_name = o.get("ns"), o.get("wire"), o.get("item")
            t.registered = "unregistered" not in o
            add_type(unit, t, where)
        elif head == "enum":
            t = TypeDef("enum", words[1], number)
            if "values" not in words:
                raise DefinitionError(f"{where}: enum NAME ns NS values ...")
            at = words.index("values")
            o = parse_options(words[2:at], {"ns": 1, "wire": 1}, where)
            t.ns, t.wire, t.values = o.get("ns"), o.get("wire"), words[at + 1:]
            add_type(unit, t, where)
        elif head == "alias":
            t = TypeDef("alias", words[1], number)
            t.alias_of = words[2]
            o = parse_options(words[3:], {"ns": 1, "wire": 1}, where)
            t.ns, t.wire = o.get("ns"), o.get("wire")
            add_type(unit, t, where)
        else:
            raise DefinitionError(f"{where}: unknown declaration '{head}'")
    if block is not None:
        raise DefinitionError(f"{path}: block opened at line {block.line} has no 'end'")
    if not unit.name:
        raise DefinitionError(f"{path}: no 'unit' line")
    expand_elements(unit)
    check(unit)
    return unit


def add_type(unit, t, where):
    if t.name in unit.by_name:
        raise DefinitionError(f"{where}: type '{t.name}' declared twice")
    unit.by_name[t.name] = t
    unit.types.append(t)


def parse_interface_line(unit, intf, words, line, where, number):
    head = words[0]
    if head == "namespace":
        intf.ns = words[1]
    elif head == "encoding":
        intf.encoding = None if words[1] == "none" else words[1]
    elif head == "soapaction":
        intf.soapaction = "" if words[1] == "none" else words[1]
    elif head == "style":
        if words[1] not in ("document", "rpc"):
            raise DefinitionError(f"{where}: style is document or rpc")
        intf.document = words[1] == "document"
    elif head == "entries":
        if len(words) < 4:
            raise DefinitionError(f"{where}: entries RETURN-NAME RETURN-FLAGS PARAM-FLAGS")
        intf.entries = (words[1], int(words[2]), int(words[3]), "no-namespace" not in words[4:])
    elif head == "op":
        m = re.fullmatch(r"op\s+(\w+)\s*\((.*)\)\s*(?::\s*(\S+))?", line)
        if not m:
            raise DefinitionError(f"{where}: op NAME(PARAM: TYPE, ...)[: RESULT]")
        params = []
        for part in filter(None, (p.strip() for p in m.group(2).split(","))):
            pm = re.fullmatch(r"(?:(var|out)\s+)?(\w+)\s*:\s*(\S+)", part)
            if not pm:
                raise DefinitionError(f"{where}: bad parameter '{part}'")
            type_name, nullable = parse_type_ref(pm.group(3))
            params.append(Param(pm.group(2), type_name, nullable, pm.group(1) or "in"))
        intf.operations.append(Operation(m.group(1), params, m.group(3), number))
    else:
        raise DefinitionError(f"{where}: unknown interface setting '{head}'")


def parse_member(t, words, where, number):
    type_name, nullable = parse_type_ref(words[1]) if len(words) > 1 else (None, False)
    if type_name is None:
        raise DefinitionError(f"{where}: member NAME TYPE [=FLAGS] [item NAME|noitem]")
    flags, item, i = "default", None, 2
    while i < len(words):
        w = words[i]
        if w.startswith("="):
            flags = None if w == "=none" else int(w[1:])
        elif w == "item":
            item = words[i + 1]
            i += 1
        elif w == "noitem":
            item = ""
        else:
            raise DefinitionError(f"{where}: unexpected '{w}'")
        i += 1
    t.members.append(Member(words[0], type_name, nullable, flags, item, number))


def expand_elements(unit):
    """'element X' on a member class declares its element class right after it."""
    types = []
    for t in unit.types:
        types.append(t)
        if t.kind == "class" and t.element:
            e = TypeDef("class", t.element, t.line)
            e.base, e.ns, e.is_element_of = t.name, t.ns, t
            e.wire = t.wire_name()
            if e.name in unit.by_name:
                raise DefinitionError(f"{unit.path}:{t.line}: type '{e.name}' declared twice")
            unit.by_name[e.name] = e
            types.append(e)
    unit.types = types


def kind_of(unit, type_name):
    if type_name in SCALARS:
        return SCALARS[type_name][2]
    t = unit.by_name.get(type_name)
    if t is None:
        return None
    if t.kind == "list":
        return "list"
    return {"class": "class", "enum": "enum", "alias": "text"}[t.kind]


def check(unit):
    for t in unit.types:
        where = f"{unit.path}:{t.line}"
        if t.kind == "list":
            if kind_of(unit, t.item) is None:
                raise DefinitionError(f"{where}: unknown list item type '{t.item}'")
            if t.ns is None:
                item = unit.by_name.get(t.item)
                if item is None or item.ns is None:
                    if t.registered:
                        raise DefinitionError(f"{where}: list '{t.name}' needs 'ns'")
                else:
                    t.ns = item.ns
        elif t.ns is None and not (t.kind == "class" and t.is_element_of):
            raise DefinitionError(f"{where}: '{t.name}' needs 'ns'")
        if t.ns is not None and t.ns not in unit.namespaces:
            raise DefinitionError(f"{where}: unknown namespace '{t.ns}'")
        if t.kind == "class":
            if t.base and unit.by_name.get(t.base, TypeDef("", "", 0)).kind != "class":
                raise DefinitionError(f"{where}: unknown base class '{t.base}'")
            seen = set()
            for m in t.members:
                if kind_of(unit, m.type) is None:
                    raise DefinitionError(f"{unit.path}:{m.line}: unknown type '{m.type}'")
                if m.name in seen:
                    raise DefinitionError(f"{unit.path}:{m.line}: member '{m.name}' twice")
                seen.add(m.name)
        if t.kind == "alias" and t.alias_of != "text":
            raise DefinitionError(f"{where}: only text aliases are supported")
    for intf in unit.interfaces:
        where = f"{unit.path}:{intf.line}"
        if intf.ns not in unit.namespaces:
            raise DefinitionError(f"{where}: interface '{intf.name}' needs a known namespace")
        if not re.fullmatch(r"\{[0-9A-Fa-f]{8}(-[0-9A-Fa-f]{4}){3}-[0-9A-Fa-f]{12}\}", intf.guid):
            raise DefinitionError(f"{where}: bad GUID '{intf.guid}'")
        for op in intf.operations:
            for p in op.params:
                if kind_of(unit, p.type) is None:
                    raise DefinitionError(f"{unit.path}:{op.line}: unknown type '{p.type}'")
            if op.result and kind_of(unit, op.result) is None:
                raise DefinitionError(f"{unit.path}:{op.line}: unknown type '{op.result}'")


# ---------------------------------------------------------------- members and C++ types

def member_flags(unit, t, m):
    if m.flags != "default":
        return m.flags
    policy = t.defaults or (t.is_element_of.defaults if t.is_element_of else None) or \
        unit.defaults
    kind = kind_of(unit, m.type)
    if policy == "required":
        return 4 if m.nullable else None
    if policy == "optional":
        return 5 if m.nullable else 1
    if policy == "wcf":
        if m.nullable or kind in ("text", "class", "list", "xml", "variant"):
            return 5
        return 1
    raise DefinitionError(f"{unit.path}:{t.line}: unknown defaults '{policy}'")


class Q:
    """Fully qualified C++ names inside one unit's namespace."""

    def __init__(self, unit):
        self.ns = f"::norva::services::{ident(unit.name)}"

    def type(self, name):
        return f"{self.ns}::{ident(name)}"

    def info(self, name):
        return f"{self.ns}::typeinfo::{ident(name)}"


def type_ref(unit, q, type_name):
    """Address of the TypeInfo that describes a member, parameter or result type."""
    if type_name in SCALARS:
        return f"&::norva::platform::soap::XSSimpleTypes::{SIMPLE_TYPEINFO[type_name]}"
    return f"&{q.info(type_name)}"


def list_storage(unit, q, t):
    item = t.item
    kind = kind_of(unit, item)
    if kind == "class":
        return f"std::vector<std::unique_ptr<{q.type(item)}>>"
    if item == "byte":
        return "QByteArray"
    if kind == "enum":
        return f"QList<{q.type(item)}>"
    if item in ("text",) or kind == "text":
        return "QList<QString>"
    if item in ("int32", "int64", "variant"):
        return f"QList<{SCALARS[item][0]}>"
    raise DefinitionError(f"{unit.path}:{t.line}: lists of '{item}' are not supported")


def storage(unit, q, type_name):
    if type_name in SCALARS:
        return SCALARS[type_name][0]
    t = unit.by_name[type_name]
    if t.kind == "class":
        return f"std::unique_ptr<{q.type(type_name)}>"
    return q.type(type_name)


def item_wire_name(unit, lst, member_item=None):
    if lst.item == "byte":
        return None  # a byte stream travels as one value, not as items
    if member_item is not None:
        return member_item or None
    if lst.item_name:
        return lst.item_name
    if lst.item in SCALARS:
        return SCALARS[lst.item][1]
    it = unit.by_name[lst.item]
    return it.wire_name()


# ---------------------------------------------------------------- header

def emit_header(unit, q, out):
    w = out.append
    w(f"// Generated by services/generator/contractgen.py from "
      f"services/{unit.name}/{os.path.basename(unit.path)}. Do not edit: change the definition.")
    w("#pragma once\n")
    for h in ("platform/soap/InterfaceInfo.h", "platform/soap/Invokable.h",
              "platform/soap/Remotable.h", "platform/soap/XSDateTime.h",
              "platform/soap/XSDecimal.h", "platform/soap/XmlDocument.h"):
        w(f'#include "{h}"')
    w("\n#include <QByteArray>\n#include <QList>\n#include <QString>\n#include <QVariant>\n")
    w("#include <memory>\n#include <utility>\n#include <vector>\n")
    w(f"namespace norva::services::{ident(unit.name)} {{\n")
    classes = [t for t in unit.types if t.kind == "class"]
    for t in classes:
        w(f"class {ident(t.name)};")
    w("")
    for t in unit.types:
        if t.kind == "enum":
            values = ", ".join(ident(v) for v in t.values)
            w(f"enum class {ident(t.name)} : int {{ {values} }};")
        elif t.kind == "alias":
            w(f"using {ident(t.name)} = QString;")
    for t in unit.types:
        if t.kind == "list":
            w(f"using {ident(t.name)} = {list_storage(unit, q, t)};")
    w("\nnamespace typeinfo {")
    w("// The unit's name; every identity below points at this one text, so the unit's")
    w("// registrations can be told from another library's unit of the same name.")
    w("extern const char unitName[];")
    for t in unit.types:
        w(f"extern const ::norva::platform::soap::TypeInfo {ident(t.name)};")
    for intf in unit.interfaces:
        w(f"extern const ::norva::platform::soap::InterfaceInfo {ident(intf.name)};")
    w("} // namespace typeinfo\n")
    for t in topo_classes(unit, classes):
        emit_class_decl(unit, q, t, w)
    for intf in unit.interfaces:
        emit_interface_decl(unit, q, intf, w)
    w(f"// Enters the unit's interfaces and types into the SOAP run time's registries.")
    w("void Register();\n")
    w(f"}} // namespace norva::services::{ident(unit.name)}")


def topo_classes(unit, classes):
    done, order = set(), []

    def visit(t, stack):
        if t.name in done:
            return
        if t.name in stack:
            raise DefinitionError(f"{unit.path}:{t.line}: class '{t.name}' derives from itself")
        if t.base:
            visit(unit.by_name[t.base], stack | {t.name})
        done.add(t.name)
        order.append(t)
    for t in classes:
        visit(t, set())
    return order


def accessor_name(t, m):
    name = ident(m.name)
    return name + "_" if name == ident(t.name) else name


def emit_class_decl(unit, q, t, w):
    base = q.type(t.base) if t.base else "::norva::platform::soap::Remotable"
    cls = ident(t.name)
    w(f"class {cls} : public {base} {{")
    w("public:")
    if owned_members(unit, t):
        w(f"    ~{cls}() override;")
    w(f"    const ::norva::platform::soap::TypeInfo& typeInfo() const override "
      f"{{ return {q.info(t.name)}; }}")
    if t.members:
        w("    void writeMembers(::norva::platform::soap::XmlSerializer& writer) const override;")
    for m in t.members:
        flags = member_flags(unit, t, m)
        optional = flags is not None and flags & 1
        kind = kind_of(unit, m.type)
        st = storage(unit, q, m.type)
        name, acc = ident(m.name), accessor_name(t, m)
        mark = f" m_{name}_Specified = true;" if optional else ""
        w("")
        if kind in ("class", "datetime", "decimal"):
            target = q.type(m.type) if kind == "class" else \
                "::norva::platform::soap::" + ("XSDateTime" if kind == "datetime" else "XSDecimal")
            w(f"    {target}* {acc}() const {{ return m_{name}.get(); }}")
            w(f"    void Set{name}({st} value);")
        elif kind == "list" and list_is_owning(unit, m.type):
            w(f"    const {st}& {acc}() const {{ return m_{name}; }}")
            w(f"    void Set{name}({st} value);")
        elif kind == "number" or kind == "enum":
            w(f"    {st} {acc}() const {{ return m_{name}; }}")
            w(f"    void Set{name}({st} value) {{ m_{name} = value;{mark} }}")
        else:
            w(f"    const {st}& {acc}() const {{ return m_{name}; }}")
            w(f"    void Set{name}({st} value) {{ m_{name} = std::move(value);{mark} }}")
        if optional:
            w(f"    bool {name}_Specified() const {{ return m_{name}_Specified; }}")
    if t.members:
        w("\nprivate:")
    for m in t.members:
        flags = member_flags(unit, t, m)
        kind = kind_of(unit, m.type)
        init = {"number": "{}", "enum": "{}"}.get(kind, "")
        w(f"    {storage(unit, q, m.type)} m_{ident(m.name)}{init};")
        if flags is not None and flags & 1:
            w(f"    bool m_{ident(m.name)}_Specified = false;")
    w("};\n")


def list_is_owning(unit, type_name):
    t = unit.by_name.get(type_name)
    return t is not None and t.kind == "list" and kind_of(unit, t.item) == "class"


def owned_members(unit, t):
    return [m for m in t.members
            if kind_of(unit, m.type) in ("class", "datetime", "decimal")
            or (kind_of(unit, m.type) == "list" and list_is_owning(unit, m.type))]


def param_decl(unit, q, p):
    kind = kind_of(unit, p.type)
    st = storage(unit, q, p.type)
    name = ident(p.name)
    if p.mode != "in":
        if kind in ("class", "datetime", "decimal"):
            return f"{st}& {name}"
        return f"{st}& {name}"
    if kind == "class":
        return f"{q.type(p.type)}* {name}"
    if kind in ("datetime", "decimal"):
        cls = "XSDateTime" if kind == "datetime" else "XSDecimal"
        return f"::norva::platform::soap::{cls}* {name}"
    if kind in ("number", "enum"):
        return f"{st} {name}"
    return f"const {st}& {name}"


def result_decl(unit, q, result):
    if not result:
        return "void"
    return storage(unit, q, result)


def emit_interface_decl(unit, q, intf, w):
    name = ident(intf.name)
    w(f"class {name} : public ::norva::platform::soap::Invokable {{")
    w("public:")
    w(f"    static const ::norva::platform::soap::InterfaceInfo& interfaceInfo() "
      f"{{ return {q.info(intf.name)}; }}")
    for op in intf.operations:
        params = ", ".join(param_decl(unit, q, p) for p in op.params)
        w(f"    virtual {result_decl(unit, q, op.result)} {ident(op.name)}({params}) = 0;")
    w("};\n")


# ---------------------------------------------------------------- class sources

def emit_types_source(unit, q, classes, out):
    w = out.append
    w(f"// Generated by services/generator/contractgen.py. Do not edit: change the definition.")
    w(f'#include "{unit.name}/{unit.name}.h"\n')
    w('#include "platform/soap/XSSimpleTypes.h"')
    w('#include "platform/soap/XmlSerializer.h"\n')
    w(f"namespace norva::services::{ident(unit.name)} {{\n")
    w("namespace typeinfo {")
    for t in classes:
        base = f"&{q.info(t.base)}" if t.base else "&::norva::platform::soap::Remotable::staticTypeInfo"
        members = "nullptr, 0"
        if t.members:
            rows = ", ".join(f"{{{cpp_string(m.name)}, {type_ref(unit, q, m.type)}, "
                             f"{member_flags(unit, t, m) or 0}u}}" for m in t.members)
            w(f"constinit const ::norva::platform::soap::MemberInfo {ident(t.name)}_members[] = "
              f"{{{rows}}};")
            members = f"{ident(t.name)}_members, {len(t.members)}"
        w(f"constinit const ::norva::platform::soap::TypeInfo {ident(t.name)}{{"
          f"{cpp_string(t.name)}, unitName, ::norva::platform::soap::TypeKind::Class, "
          f"{base}, nullptr, []() -> ::norva::platform::soap::Remotable* "
          f"{{ return new {q.type(t.name)}; }}, nullptr, 0, nullptr, {members}}};")
    w("} // namespace typeinfo\n")
    for t in classes:
        cls = ident(t.name)
        owned = owned_members(unit, t)
        if owned:
            w(f"{cls}::~{cls}() {{")
            for m in owned:
                if kind_of(unit, m.type) == "list":
                    w(f"    ::norva::platform::soap::releaseList(m_{ident(m.name)});")
            for m in owned:
                if kind_of(unit, m.type) != "list":
                    w(f"    m_{ident(m.name)}.reset();")
            w("}\n")
        for m in owned:
            name = ident(m.name)
            flags = member_flags(unit, t, m)
            mark = f"\n    m_{name}_Specified = true;" if flags is not None and flags & 1 else ""
            st = storage(unit, q, m.type)
            if kind_of(unit, m.type) == "list":
                w(f"void {cls}::Set{name}({st} value) {{\n"
                  f"    ::norva::platform::soap::releaseList(m_{name});\n"
                  f"    m_{name} = std::move(value);{mark}\n}}\n")
            else:
                w(f"void {cls}::Set{name}({st} value) {{\n"
                  f"    m_{name} = std::move(value);{mark}\n}}\n")
        if t.members:
            w(f"void {cls}::writeMembers(::norva::platform::soap::XmlSerializer& writer) const {{")
            if t.base:
                w(f"    {q.type(t.base)}::writeMembers(writer);")
            w(f"    writer.setOwner({q.info(t.name)});")
            for m in t.members:
                w("    " + write_call(unit, q, t, m))
            w("}\n")
    w(f"}} // namespace norva::services::{ident(unit.name)}")


def write_call(unit, q, t, m):
    flags = member_flags(unit, t, m)
    f = f"{flags or 0}u"
    name = ident(m.name)
    specified = f"m_{name}_Specified" if flags is not None and flags & 1 else "true"
    label = f'u"{m.name}"'
    kind = kind_of(unit, m.type)
    if kind == "datetime":
        return f"writer.writeDateTime({label}, m_{name}.get(), {f}, {specified});"
    if kind == "decimal":
        return f"writer.writeDecimal({label}, m_{name}.get(), {f}, {specified});"
    if kind == "class":
        return f"writer.writeObject({label}, m_{name}.get(), {f}, {specified});"
    if kind == "xml":
        return f"writer.writeXml({label}, m_{name}, {f}, {specified});"
    if kind == "enum":
        return (f"writer.writeEnum({label}, static_cast<int>(m_{name}), {q.info(m.type)}, "
                f"{f}, {specified});")
    if kind == "list":
        lst = unit.by_name[m.type]
        if lst.item == "byte":
            return f"writer.writeBytes({label}, m_{name}, {f}, {specified});"
        if kind_of(unit, lst.item) == "enum":
            return f"writer.writeEnumList({label}, m_{name}, {q.info(m.type)}, {f}, {specified});"
        return f"writer.writeList({label}, m_{name}, {q.info(m.type)}, {f}, {specified});"
    return f"writer.write({label}, m_{name}, {f}, {specified});"


# ---------------------------------------------------------------- registration source

def options_text(unit, type_name, with_namespace, member_item=None):
    settings = []
    t = unit.by_name.get(type_name)
    if t is None:
        return ""
    if with_namespace and t.ns:
        settings.append(f'Namespace="{unit.namespaces[t.ns]}"')
    if t.kind == "list":
        item = item_wire_name(unit, t, member_item)
        if item:
            settings.append(f'ArrayItemName="{item}"')
    return "[" + ", ".join(settings) + "]" if settings else ""


def operation_steps(unit, intf):
    """(method, param or None, options, flags) in registration order."""
    steps = []
    return_pattern, return_flags, param_flags, with_ns = intf.entries
    for op in intf.operations:
        result_name = return_pattern.replace("{op}", op.name)
        steps.append((op.name, None, f'[ReturnName="{result_name}"]', return_flags))
        for p in op.params:
            kind = kind_of(unit, p.type)
            t = unit.by_name.get(p.type)
            if kind == "enum" or (t is not None and t.kind == "list" and t.item == "byte"):
                steps.append((op.name, p.name, options_text(unit, p.type, True), 0))
            elif kind in ("class", "list"):
                steps.append((op.name, p.name, options_text(unit, p.type, with_ns), param_flags))
            elif kind == "text" or p.nullable:
                steps.append((op.name, p.name, "", param_flags))
        if op.result:
            steps.append((op.name, result_name, options_text(unit, op.result, with_ns),
                          param_flags))
    return steps


def u16(text):
    return "u" + cpp_string(text)


def emit_registration_source(unit, q, out):
    w = out.append
    w(f"// Generated by services/generator/contractgen.py. Do not edit: change the definition.")
    w(f'#include "{unit.name}/{unit.name}.h"\n')
    w('#include "platform/soap/InvokableRegistry.h"')
    w('#include "platform/soap/RemotableClassRegistry.h"')
    w('#include "platform/soap/XSSimpleTypes.h"\n')
    w("#include <cstdint>\n")
    w(f"namespace norva::services::{ident(unit.name)} {{\n")
    w("namespace typeinfo {")
    w(f"constinit const char unitName[] = {cpp_string(unit.name)};")
    emit_type_infos(unit, q, out)
    emit_interface_infos(unit, q, out)
    w("} // namespace typeinfo\n")
    steps = registration_steps(unit, q)
    emit_step_table(steps, out)
    emit_register_function(unit, q, [kind for kind, *_ in steps], out)


def emit_type_infos(unit, q, out):
    """The TypeInfo of each enumeration, alias and list of the unit."""
    w = out.append
    for t in unit.types:
        if t.kind == "enum":
            # An enumeration whose values are not known has none: its values travel as text.
            values = "nullptr"
            if t.values:
                names = ", ".join(cpp_string(v) for v in t.values)
                w(f"static constexpr const char* {ident(t.name)}_values[] = {{{names}}};")
                values = f"{ident(t.name)}_values"
            w(f"constinit const ::norva::platform::soap::TypeInfo {ident(t.name)}{{"
              f"{cpp_string(t.name)}, unitName, "
              f"::norva::platform::soap::TypeKind::Enumeration, nullptr, nullptr, nullptr, "
              f"{values}, {len(t.values)}}};")
        elif t.kind == "alias":
            w(f"constinit const ::norva::platform::soap::TypeInfo {ident(t.name)}{{"
              f"{cpp_string(t.name)}, unitName, "
              f"::norva::platform::soap::TypeKind::Alias, nullptr, "
              f"&::norva::platform::soap::XSSimpleTypes::string}};")
        elif t.kind == "list":
            if t.item in SCALARS:
                item = f"&::norva::platform::soap::XSSimpleTypes::{SIMPLE_TYPEINFO[t.item]}"
            else:
                item = f"&{q.info(t.item)}"
            w(f"constinit const ::norva::platform::soap::TypeInfo {ident(t.name)}{{"
              f"{cpp_string(t.name)}, unitName, "
              f"::norva::platform::soap::TypeKind::List, nullptr, {item}}};")


def emit_interface_infos(unit, q, out):
    """The InterfaceInfo of each interface, with its operations and their parameters."""
    w = out.append
    for intf in unit.interfaces:
        iname = ident(intf.name)
        for i, op in enumerate(intf.operations):
            if op.params:
                rows = ", ".join(f"{{{cpp_string(p.name)}, {type_ref(unit, q, p.type)}}}"
                                 for p in op.params)
                w(f"constinit const ::norva::platform::soap::ParamInfo {iname}_params{i}[] = {{{rows}}};")
        if intf.operations:
            rows = []
            for i, op in enumerate(intf.operations):
                params = f"{iname}_params{i}" if op.params else "nullptr"
                result = type_ref(unit, q, op.result) if op.result else "nullptr"
                rows.append(f"    {{{cpp_string(op.name)}, {params}, {len(op.params)}, {result}}},")
            w(f"constinit const ::norva::platform::soap::OperationInfo {iname}_operations[] = {{")
            out.extend(rows)
            w("};")
        g = intf.guid.strip("{}").replace("-", "")
        parts = [f"0x{g[0:8]}u", f"0x{g[8:12]}", f"0x{g[12:16]}"] + \
            [f"0x{g[i:i + 2]}" for i in range(16, 32, 2)]
        w(f"constinit const ::norva::platform::soap::InterfaceInfo {ident(intf.name)}{{"
          f"{cpp_string(intf.name)}, unitName, QUuid({', '.join(parts)}), "
          + (f"{iname}_operations, {len(intf.operations)}}};" if intf.operations
             else "nullptr, 0};"))


def registration_steps(unit, q):
    """The registry calls a unit makes at load, in order."""
    # Each step is (kind, subject, namespace index, a, b, c, flags), a text or None for b and c.
    steps = []
    for intf in unit.interfaces:
        if intf.entries:
            for method, param, options, flags in operation_steps(unit, intf):
                if param is None:
                    steps.append(("Method", q.info(intf.name), 0, method, None, options, flags))
                else:
                    steps.append(("Param", q.info(intf.name), 0, method, param, options or None,
                                  flags))
    ns_index = {alias: i for i, alias in enumerate(unit.ns_order)}
    for t in unit.types:
        if t.kind == "list" and not t.registered:
            continue
        ext = t.wire if t.wire and t.wire != t.name else None
        step = "Class" if t.kind == "class" else "Info"
        steps.append((step, q.info(t.name), ns_index[t.ns], t.name, ext, None, 0))
        if t.kind == "class":
            for m in t.members:
                lst = unit.by_name.get(m.type)
                if lst is None or lst.kind != "list":
                    continue
                item = item_wire_name(unit, lst, m.item)
                if item:
                    steps.append(("MemberOption", q.info(t.name), 0, m.name,
                                  '[ArrayItemName="' + item + '"]', None, 0))
    return steps


def emit_step_table(steps, out):
    """The steps as constant data, read by a loop in Register()."""
    w = out.append
    if steps:
        # The table holds no address but those of its subjects: offsets into one block of text
        # and indexes into the list of subjects need no relocation when the library loads, so
        # the table stays in read-only pages shared with every process instead of thousands of
        # pointers rewritten in private ones.
        subjects, subject_index = [], {}
        texts, text_offset, text_size = [], {}, 0

        def text_ref(text):
            nonlocal text_size
            if text is None:
                return "kNoText"
            if text not in text_offset:
                text_offset[text] = text_size
                texts.append(text)
                text_size += len(text.encode("utf-16-le")) // 2
            return f"{{{text_offset[text]}, {len(text.encode('utf-16-le')) // 2}}}"

        rows = []
        for kind, subject, ns, a, b, c, flags in steps:
            if subject not in subject_index:
                subject_index[subject] = len(subjects)
                subjects.append(subject)
            rows.append(f"{{Step::{kind}, {ns}, {subject_index[subject]}, {flags}, {text_ref(a)}, "
                        f"{text_ref(b)}, {text_ref(c)}}}")
        if len(subjects) > 0xffff:
            raise SystemExit(f"{unit.name}: more than 65535 registered types and interfaces")
        w("namespace {\n")
        w("enum class Step : unsigned char { Method, Param, Info, Class, MemberOption };\n")
        w("struct Text {")
        w("    std::uint32_t offset;")
        w("    std::uint32_t size;")
        w("};")
        w("constexpr Text kNoText{0xffffffffu, 0};\n")
        w("struct Registration {")
        w("    Step step;")
        w("    unsigned char nameSpace;")
        w("    std::uint16_t subject; // in subjects: the InterfaceInfo or TypeInfo the call is about")
        w("    std::uint32_t flags;")
        w("    Text a;")
        w("    Text b;")
        w("    Text c;")
        w("};\n")
        w("constinit const void* const subjects[] = {")
        for subject in subjects:
            w(f"    &{subject},")
        w("};\n")
        w("constexpr char16_t texts[] =")
        for text in texts:
            w(f"    {u16(text)}")
        w("    ;\n")
        w("// The registries keep the constant texts without copying them: they live in this")
        w("// library, and the registries are cleared before it unloads (services_UnregisterAll).")
        w("QString text(Text t) {")
        w("    if (t.offset == kNoText.offset)")
        w("        return QString();")
        w("    return QString::fromRawData(reinterpret_cast<const QChar*>(texts + t.offset), "
          "qsizetype(t.size));")
        w("}\n")
        w("constexpr Registration steps[] = {")
        for r in rows:
            w(f"    {r},")
        w("};\n")
        w("} // namespace\n")



def emit_register_function(unit, q, kinds, out):
    """Register(): the interfaces' own calls, then the loop over the steps table (`kinds`: the
    kind of each step, in order)."""
    w = out.append
    ns_index = {alias: i for i, alias in enumerate(unit.ns_order)}
    w("void Register() {")
    w("    using namespace ::norva::platform::soap;")
    if unit.interfaces or kinds:
        w("    InvokableRegistry& interfaces = InvRegistry();")
    if kinds:
        w("    RemotableClassRegistry& types = RemClassRegistry();")
    else:
        w("    [[maybe_unused]] RemotableClassRegistry& types = RemClassRegistry();")
    calls = sum(3 if intf.document else 2 for intf in unit.interfaces) + sum(
        1 for kind in kinds if kind in ("Method", "Param"))
    type_calls = sum(1 for kind in kinds if kind in ("Info", "Class"))
    option_calls = sum(1 for kind in kinds if kind == "MemberOption")
    if calls:
        w(f"    interfaces.reserve({calls});")
    if type_calls or option_calls:
        w(f"    types.reserve({type_calls}, {option_calls});")
    w(f"    const QString nameSpaces[] = {{")
    for alias in unit.ns_order:
        w(f"        QStringLiteral({cpp_string(unit.namespaces[alias])}),")
    w("    };")
    # One lock of each registry for the whole unit instead of one per call; nothing below
    # calls the registries otherwise while the batches live.
    if unit.interfaces or kinds:
        w("    InvokableRegistry::Batch interfaceCalls(interfaces);")
    if kinds:
        w("    RemotableClassRegistry::Batch typeCalls(types);")
    for intf in unit.interfaces:
        info = q.info(intf.name)
        ns = unit.namespaces[intf.ns]
        enc = f"QStringLiteral({cpp_string(intf.encoding)})" if intf.encoding else "QString()"
        action = intf.soapaction.replace("{ns}", ns)
        w(f"    interfaceCalls.RegisterInterface({info}, nameSpaces[{ns_index[intf.ns]}], {enc}, "
          f"QString(), QString());")
        act = f"QStringLiteral({cpp_string(action)})" if action else "QString()"
        w(f"    interfaceCalls.RegisterDefaultSOAPAction({info}, {act});")
        if intf.document:
            w(f"    interfaceCalls.RegisterInvokeOptions({info}, DocumentStyle);")
    if kinds:
        w("    for (const Registration& s : steps) {")
        w("        switch (s.step) {")
        w("        case Step::Method:")
        w("            interfaceCalls.RegisterMethodInfo(*static_cast<const InterfaceInfo*>(subjects[s.subject]), "
          "text(s.a),\n                                              QString(), text(s.c), s.flags);")
        w("            break;")
        w("        case Step::Param:")
        w("            interfaceCalls.RegisterParamInfo(*static_cast<const InterfaceInfo*>(subjects[s.subject]), "
          "text(s.a),\n                                             text(s.b), QString(), text(s.c), "
          "s.flags);")
        w("            break;")
        w("        case Step::Info:")
        w("            typeCalls.RegisterXSInfo(*static_cast<const TypeInfo*>(subjects[s.subject]), "
          "nameSpaces[s.nameSpace],\n                                     text(s.a), text(s.b));")
        w("            break;")
        w("        case Step::Class:")
        w("            typeCalls.RegisterXSClass(*static_cast<const TypeInfo*>(subjects[s.subject]), "
          "nameSpaces[s.nameSpace],\n                                      text(s.a), text(s.b));")
        w("            break;")
        w("        case Step::MemberOption:")
        w("            typeCalls.RegisterExternalPropName(*static_cast<const TypeInfo*>(subjects[s.subject]), "
          "text(s.a),\n                                               text(s.b));")
        w("            break;")
        w("        }")
        w("    }")
    w("}\n")
    w(f"}} // namespace norva::services::{ident(unit.name)}")


# ---------------------------------------------------------------- driver

def class_chunks(unit):
    classes = [t for t in unit.types if t.kind == "class"]
    return [classes[i:i + CLASSES_PER_FILE] for i in range(0, len(classes), CLASSES_PER_FILE)] \
        or [[]]


def outputs(unit, out_dir):
    d = os.path.join(out_dir, unit.name)
    files = [os.path.join(d, f"{unit.name}.h"), os.path.join(d, f"{unit.name}_Registration.cpp")]
    files += [os.path.join(d, f"{unit.name}_Types{i + 1}.cpp")
              for i in range(len(class_chunks(unit)))]
    return files


def write_if_changed(path, lines):
    text = "\n".join(lines) + "\n"
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                os.utime(path)
                return
    except FileNotFoundError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)


def generate(unit, out_dir):
    q = Q(unit)
    d = os.path.join(out_dir, unit.name)
    os.makedirs(d, exist_ok=True)
    header = []
    emit_header(unit, q, header)
    write_if_changed(os.path.join(d, f"{unit.name}.h"), header)
    reg = []
    emit_registration_source(unit, q, reg)
    write_if_changed(os.path.join(d, f"{unit.name}_Registration.cpp"), reg)
    for i, chunk in enumerate(class_chunks(unit)):
        src = []
        emit_types_source(unit, q, chunk, src)
        write_if_changed(os.path.join(d, f"{unit.name}_Types{i + 1}.cpp"), src)


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--roots", help="namespace roots file")
    ap.add_argument("--out", required=True, help="output directory")
    ap.add_argument("--list-outputs", action="store_true",
                    help="print the files that would be generated, ';'-separated")
    ap.add_argument("definition")
    args = ap.parse_args(argv)
    try:
        roots = read_roots(args.roots) if args.roots else {}
        if args.list_outputs:
            unit = parse_for_listing(args.definition)
            print(";".join(outputs(unit, args.out)), end="")
            return 0
        unit = parse(args.definition, roots)
        generate(unit, args.out)
    except DefinitionError as e:
        print(f"contractgen: {e}", file=sys.stderr)
        return 1
    return 0


class _AnyRoot(dict):
    def __missing__(self, key):
        return "urn:unresolved"

    def __contains__(self, key):
        return True


def parse_for_listing(path):
    # Listing only needs names and class counts; namespace roots are not resolved.
    return parse(path, _AnyRoot())


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
