#!/usr/bin/env python3
"""Script author's reference from the tolua++ packages.

Reads bindings/engine.pkg, elf.pkg and Vesk.pkg (following their $pfile lines) and writes
  OUT/api/<family>.md     one page per package file: classes, bases, operations with every
                          form, fields, constants with their values
  OUT/api/README.md       an index of families and classes
  OUT/lua/<family>.lua    Lua language-server annotations (---@meta, ---@class, ---@field,
                          ---@param, ---@return, ---@overload) for editors

Usage: elf-api-docs.py BINDINGS_DIR OUT_DIR [HEADER...]
Headers (bindings/*.h) give the values of constants the packages rename with '@'.
A package it cannot read stops it with "FILE:LINE: message" and exit status 1.
"""
import os
import re
import sys


class PkgError(Exception):
    def __init__(self, path, line, message):
        super().__init__(f"{path}:{line}: {message}")


class Param:
    def __init__(self, ctype, name, default):
        self.ctype, self.name, self.default = ctype, name, default


class Function:
    def __init__(self, ret, cname, lname, params, static, const, line, doc):
        self.ret, self.cname, self.name = ret, cname, lname
        self.params, self.static, self.const = params, static, const
        self.line, self.doc = line, doc


class Field:
    def __init__(self, ctype, name, readonly, static, line, doc):
        self.ctype, self.name, self.readonly, self.static = ctype, name, readonly, static
        self.line, self.doc = line, doc


class Class:
    def __init__(self, name, bases, line, doc):
        self.name, self.bases, self.line, self.doc = name, bases, line, doc
        self.functions = []   # in declaration order
        self.fields = []
        self.constants = []   # enums declared inside the class


class Family:
    def __init__(self, name, module, path):
        self.name, self.module, self.path = name, module, path
        self.classes = []
        self.functions = []   # free functions
        self.constants = []   # (lua name, value text, doc)


NUMBER_TYPES = {"int", "float", "double", "long", "short", "char", "unsigned", "signed",
                "size_t", "GLenum", "GLuint", "GLint", "GLfloat", "uint32_t", "int32_t",
                "uint8_t", "int64_t", "uint64_t", "long long", "unsigned int", "unsigned char",
                "unsigned short", "unsigned long", "lua_Number"}


def strip_type(ctype):
    t = re.sub(r"\b(const|struct|class|enum|tolua_readonly|tolua_outside)\b", " ", ctype)
    t = t.replace("*", " ").replace("&", " ")
    return " ".join(t.split())


def lua_type(ctype, known):
    t = strip_type(ctype)
    raw = ctype.replace(" ", "")
    if t in ("void", ""):
        return None
    if t == "bool":
        return "boolean"
    if t in ("LUA_FUNCTION", "lua_Function"):
        return "function"
    if t in ("lua_Object", "lua_Value"):
        return "any"
    if t in ("std::string", "string") or ("char" in t.split() and "*" in raw and "unsigned" not in t):
        return "string"
    if t in NUMBER_TYPES or all(w in NUMBER_TYPES for w in t.split()):
        return "number"
    base = t.split("::")[-1]
    return base if base in known else base


def display_param(p):
    d = f"{p.ctype} {p.name}".strip()
    return d + (f" = {p.default}" if p.default is not None else "")


# ---------------------------------------------------------------------------------------------
# Reading

class Reader:
    def __init__(self, bindings_dir):
        self.dir = bindings_dir
        self.families = []
        self.seen = set()

    def read_root(self, root_file, module):
        self._read(root_file, module, root=True)

    def _read(self, fname, module, root=False):
        path = os.path.join(self.dir, fname)
        if path in self.seen:
            return
        self.seen.add(path)
        try:
            with open(path, encoding="utf-8") as f:
                text = f.read()
        except OSError as e:
            raise PkgError(path, 0, f"cannot read: {e.strerror}")
        family = Family(os.path.splitext(fname)[0], module, path)
        self.families.append(family)
        self._parse(text, path, family, module)

    def _parse(self, text, path, family, module):
        lines = text.split("\n")
        pending_doc = []
        i = 0
        current = None        # Class being filled
        enum_buf = None       # (start line, text, owner)
        stmt, stmt_line = "", 0
        in_block_comment = False
        in_lua_block = False
        while i < len(lines):
            lineno = i + 1
            line = lines[i]
            i += 1
            if in_lua_block:
                if line.strip().startswith("$]"):
                    in_lua_block = False
                continue
            if in_block_comment:
                if "*/" in line:
                    line = line.split("*/", 1)[1]
                    in_block_comment = False
                else:
                    continue
            while "/*" in line:
                before, after = line.split("/*", 1)
                if "*/" in after:
                    line = before + after.split("*/", 1)[1]
                else:
                    line = before
                    in_block_comment = True
            s = line.strip()
            if s.startswith("//"):
                if not stmt:
                    pending_doc.append(s[2:].strip())
                continue
            if "//" in s:
                s = s.split("//", 1)[0].strip()
            if not s:
                if not stmt:
                    pending_doc = []
                continue
            if s.startswith("$["):
                in_lua_block = True
                continue
            if s.startswith("$"):
                m = re.match(r'\$pfile\s+"([^"]+)"', s)
                if m:
                    self._read(m.group(1), module)
                    continue
                if re.match(r"\$(#|c?include|renaming|hfile|lfile|ifile)", s):
                    continue
                raise PkgError(path, lineno, f"unknown directive: {s}")
            if s.startswith("#"):
                m = re.match(r"#define\s+(\w+)\s*(?:@\s*(\w+)|(.*))$", s)
                if not m:
                    if re.match(r"#(if|ifdef|ifndef|endif|else|include)\b", s):
                        continue
                    raise PkgError(path, lineno, f"cannot read preprocessor line: {s}")
                cname, alias, value = m.group(1), m.group(2), (m.group(3) or "").strip()
                (current.constants if current else family.constants).append(
                    (alias or cname, cname if alias else value, " ".join(pending_doc)))
                pending_doc = []
                continue
            if enum_buf is not None:
                enum_buf[1] += " " + s
                if "}" in s:
                    self._enum(enum_buf, path, family, current)
                    enum_buf = None
                continue
            if re.match(r"(typedef\s+)?enum\b", s):
                enum_buf = [lineno, s, " ".join(pending_doc)]
                pending_doc = []
                if "}" in s:
                    self._enum(enum_buf, path, family, current)
                    enum_buf = None
                continue
            if re.match(r"(module|namespace)\b", s):
                raise PkgError(path, lineno, f"modules and namespaces are not used in our packages: {s}")
            m = re.match(r"(class|struct)\s+(\w+)\s*(?::\s*([^{]+))?\{?\s*$", s)
            if m and current is None:
                if not s.endswith("{"):
                    # The brace may sit on the next line.
                    if i < len(lines) and lines[i].strip() == "{":
                        i += 1
                    else:
                        raise PkgError(path, lineno, f"expected '{{' after class {m.group(2)}")
                bases = []
                if m.group(3):
                    for b in m.group(3).split(","):
                        b = re.sub(r"\b(public|protected|private|virtual)\b", "", b).strip()
                        if b:
                            bases.append(b.split("::")[-1])
                current = Class(m.group(2), bases, lineno, " ".join(pending_doc))
                family.classes.append(current)
                pending_doc = []
                continue
            if current is not None and re.match(r"^\}\s*;?\s*$", s):
                if stmt:
                    raise PkgError(path, stmt_line, f"unterminated declaration: {stmt}")
                current = None
                continue
            if re.match(r"(public|protected|private)\s*:", s):
                continue
            if not stmt:
                stmt_line = lineno
            stmt = (stmt + " " + s).strip()
            if not stmt.endswith(";"):
                if stmt.count("(") == stmt.count(")") and not stmt.endswith(","):
                    if "(" not in stmt and len(stmt) > 400:
                        raise PkgError(path, stmt_line, f"missing ';': {stmt[:60]}")
                continue
            self._declaration(stmt[:-1].strip(), path, stmt_line, family, current, " ".join(pending_doc))
            stmt = ""
            pending_doc = []
        if current is not None:
            raise PkgError(path, current.line, f"class {current.name} is not closed")
        if stmt:
            raise PkgError(path, stmt_line, f"missing ';': {stmt[:60]}")
        if enum_buf is not None:
            raise PkgError(path, enum_buf[0], "enum is not closed")

    def _enum(self, buf, path, family, owner):
        lineno, text, doc = buf
        m = re.search(r"\{(.*)\}", text)
        if not m:
            raise PkgError(path, lineno, "cannot read enum")
        value = -1
        for item in m.group(1).split(","):
            item = item.strip()
            if not item:
                continue
            mm = re.match(r"(\w+)(?:\s*@\s*(\w+))?(?:\s*=\s*(.+))?$", item)
            if not mm:
                raise PkgError(path, lineno, f"cannot read enum item: {item}")
            if mm.group(3) is not None:
                v = mm.group(3).strip()
                try:
                    value = int(v, 0)
                    v = str(value)
                except ValueError:
                    value = None
            else:
                value = None if value is None else value + 1
                v = str(value) if value is not None else "?"
            (owner.constants if owner else family.constants).append((mm.group(2) or mm.group(1), v, doc))

    def _declaration(self, d, path, line, family, owner, doc):
        if d.startswith("typedef") or d.startswith("friend") or d.startswith("using"):
            return
        static = False
        if d.startswith("static "):
            static, d = True, d[7:].strip()
        d = re.sub(r"^(virtual|inline|explicit)\s+", "", d)
        if "(" in d:
            m = re.match(r"(.*?)(~?[\w:]+|operator\s*\S+)\s*(?:@\s*(\w+))?\s*\((.*)\)\s*(const)?\s*(=\s*0)?$", d)
            if not m:
                raise PkgError(path, line, f"cannot read declaration: {d}")
            ret, cname, alias, params, const = m.group(1).strip(), m.group(2), m.group(3), m.group(4), m.group(5)
            if params.count("(") != params.count(")"):
                raise PkgError(path, line, f"unbalanced parentheses: {d}")
            plist = self._params(params, path, line)
            if cname.startswith("~"):
                lname = "delete"
            elif owner is not None and cname == owner.name and not ret:
                lname = "new"
            else:
                if not ret:
                    raise PkgError(path, line, f"missing return type: {d}")
                lname = alias or cname
            fn = Function(ret, cname, lname, plist, static, bool(const), line, doc)
            (owner.functions if owner else family.functions).append(fn)
            if lname == "new":
                # tolua++ gives every constructor a garbage-collected twin.
                (owner.functions).append(Function(ret, cname, "new_local", plist, static, False, line, doc))
            return
        m = re.match(r"(tolua_readonly\s+)?(.*?)(\w+)\s*(\[[^\]]*\])?\s*(?:@\s*(\w+))?$", d)
        if not m or not m.group(2).strip():
            raise PkgError(path, line, f"cannot read field: {d}")
        readonly = bool(m.group(1)) or "tolua_readonly" in m.group(2)
        ctype = m.group(2).replace("tolua_readonly", "").strip() + (m.group(4) or "")
        fld = Field(ctype, m.group(5) or m.group(3), readonly, static, line, doc)
        if owner is None:
            family.constants.append((fld.name, "variable " + ctype, doc))
        else:
            owner.fields.append(fld)

    def _params(self, text, path, line):
        text = text.strip()
        if text in ("", "void"):
            return []
        out, depth, cur = [], 0, ""
        for ch in text:
            if ch in "(<":
                depth += 1
            elif ch in ")>":
                depth -= 1
            if ch == "," and depth == 0:
                out.append(cur)
                cur = ""
            else:
                cur += ch
        out.append(cur)
        params = []
        for n, p in enumerate(out):
            p = p.strip()
            default = None
            if "=" in p:
                p, default = [x.strip() for x in p.split("=", 1)]
            m = re.match(r"(.*?)(\w+)\s*(\[[^\]]*\])?$", p)
            if not m:
                raise PkgError(path, line, f"cannot read parameter: {p}")
            ctype, name = m.group(1).strip(), m.group(2)
            if not ctype or ctype.endswith("::"):
                # A parameter given by its type alone.
                ctype, name = p, f"arg{n + 1}"
            params.append(Param(ctype + (m.group(3) or ""), name, default))
        return params


def header_values(headers):
    values = {}
    for h in headers:
        try:
            text = open(h, encoding="utf-8").read()
        except OSError:
            continue
        for m in re.finditer(r"\b(\w+)\s*=\s*([^,\n}]+)", text):
            values.setdefault(m.group(1), m.group(2).strip())
        for m in re.finditer(r"#define\s+(\w+)\s+(\S+)", text):
            values.setdefault(m.group(1), m.group(2).strip())
    return values


# ---------------------------------------------------------------------------------------------
# Writing

LUA_KEYWORDS = {"and", "break", "do", "else", "elseif", "end", "false", "for", "function", "if",
                "in", "local", "nil", "not", "or", "repeat", "return", "then", "true", "until", "while"}


def lua_param_name(n):
    return n + "_" if n in LUA_KEYWORDS else n


def form_text(fn):
    args = ", ".join(display_param(p) for p in fn.params if strip_type(p.ctype) != "lua_State")
    ret = fn.ret if fn.ret and fn.ret != "void" else ""
    kind = "static " if fn.static else ""
    return f"{kind}`{fn.name}({args})`" + (f" → `{ret}`" if ret else "")


def write_markdown(fam, out, resolve):
    lines = [f"# {fam.name}", "",
             f"Script-visible names from `bindings/{os.path.basename(fam.path)}` "
             f"(opened by `tolua_{fam.module}_open`). Generated by tools/elf-api-docs.py; do not edit.", ""]
    if fam.constants:
        lines += ["## Constants", "", "| name | value |", "|---|---|"]
        for name, value, _ in fam.constants:
            lines.append(f"| `{name}` | `{resolve(value)}` |")
        lines.append("")
    if fam.functions:
        lines += ["## Functions", ""]
        for fn in fam.functions:
            lines.append(f"- {form_text(fn)}" + (f": {fn.doc}" if fn.doc else ""))
        lines.append("")
    for c in fam.classes:
        base = f" : {', '.join(c.bases)}" if c.bases else ""
        lines += [f"## {c.name}{base}", ""]
        if c.doc:
            lines += [c.doc, ""]
        if c.constants:
            lines += ["Constants:", ""]
            for name, value, _ in c.constants:
                lines.append(f"- `{c.name}.{name}` = `{resolve(value)}`")
            lines.append("")
        if c.fields:
            lines += ["| field | type | access |", "|---|---|---|"]
            for f in c.fields:
                acc = ("static " if f.static else "") + ("read-only" if f.readonly else "read/write")
                lines.append(f"| `{f.name}` | `{f.ctype}` | {acc} |")
            lines.append("")
        groups = {}
        for fn in c.functions:
            groups.setdefault(fn.name, []).append(fn)
        if groups:
            lines += ["| operation | forms (tried last-declared first) |", "|---|---|"]
            for name, forms in groups.items():
                text = "<br>".join(form_text(f) + (f": {f.doc}" if f.doc else "") for f in forms)
                lines.append(f"| `{name}` | {text} |")
            lines.append("")
    with open(os.path.join(out, f"{fam.name}.md"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def lua_signature(fn, known, self_type):
    parts = []
    if self_type:
        parts.append(f"self: {self_type}")
    for p in fn.params:
        if strip_type(p.ctype) == "lua_State":
            continue
        t = lua_type(p.ctype, known) or "any"
        opt = "?" if p.default is not None else ""
        parts.append(f"{lua_param_name(p.name)}{opt}: {t}")
    ret = lua_type(fn.ret, known) if fn.ret else None
    return f"fun({', '.join(parts)})" + (f": {ret}" if ret else "")


def write_lua(fam, out, known, resolve):
    w = ["---@meta", f"-- {fam.name}: generated from bindings/{os.path.basename(fam.path)}; do not edit.", ""]
    for name, value, doc in fam.constants:
        v = resolve(value)
        if doc:
            w.append(f"--- {doc}")
        w.append(f"{name} = {v if re.match(r'^-?(0x[0-9a-fA-F]+|[0-9.]+)$', v) else 'nil --[[ ' + v + ' ]]'}")
    if fam.constants:
        w.append("")

    def emit_functions(owner, functions, sep):
        groups = {}
        for fn in functions:
            groups.setdefault(fn.name, []).append(fn)
        for name, forms in groups.items():
            # The first form is the documented one; the rest become overloads.
            main, rest = forms[-1], forms[:-1]
            if main.doc:
                w.append(f"--- {main.doc}")
            for p in main.params:
                if strip_type(p.ctype) == "lua_State":
                    continue
                opt = "?" if p.default is not None else ""
                extra = f" default {p.default}" if p.default is not None else ""
                w.append(f"---@param {lua_param_name(p.name)}{opt} {lua_type(p.ctype, known) or 'any'}{extra}")
            r = lua_type(main.ret, known) if main.ret else None
            if name in ("new", "new_local") and owner:
                r = owner
            if r:
                w.append(f"---@return {r}")
            for f in rest:
                sig = lua_signature(f, known, owner if (owner and sep == ":") else None)
                if name in ("new", "new_local") and owner:
                    sig = re.sub(r"\)(:.*)?$", f"): {owner}", sig)
                w.append(f"---@overload {sig}")
            args = ", ".join(lua_param_name(p.name) for p in main.params if strip_type(p.ctype) != "lua_State")
            lname = name if name not in LUA_KEYWORDS else None
            if lname is None:
                w.append(f"{owner}[\"{name}\"] = function(self{', ' + args if args else ''}) end" if owner
                         else f"_G[\"{name}\"] = function({args}) end")
            elif owner:
                w.append(f"function {owner}{sep}{lname}({args}) end")
            else:
                w.append(f"function {lname}({args}) end")
            w.append("")

    emit_functions(None, fam.functions, ".")
    for c in fam.classes:
        if c.doc:
            w.append(f"--- {c.doc}")
        w.append(f"---@class {c.name}" + (f" : {', '.join(c.bases)}" if c.bases else ""))
        for f in c.fields:
            w.append(f"---@field {f.name} {lua_type(f.ctype, known) or 'any'}")
        for name, value, _ in c.constants:
            w.append(f"---@field {name} number")
        w.append(f"{c.name} = {{}}")
        w.append("")
        # tolua++ class functions, static or not, are called with ':' on the class table.
        emit_functions(c.name, c.functions, ":")
    with open(os.path.join(out, f"{fam.name}.lua"), "w", encoding="utf-8") as f:
        f.write("\n".join(w))


def main(argv):
    if len(argv) < 3:
        print("usage: elf-api-docs.py BINDINGS_DIR OUT_DIR [HEADER...]", file=sys.stderr)
        return 2
    bindings, out = argv[1], argv[2]
    reader = Reader(bindings)
    try:
        for root, module in (("engine.pkg", "engine"), ("elf.pkg", "elf"), ("Vesk.pkg", "Vesk")):
            reader.read_root(root, module)
    except PkgError as e:
        print(f"elf-api-docs: {e}", file=sys.stderr)
        return 1
    values = header_values(argv[3:])

    def resolve(v):
        seen = set()
        while v in values and v not in seen:
            seen.add(v)
            v = values[v]
        return v

    known = {c.name for fam in reader.families for c in fam.classes}
    api_dir, lua_dir = os.path.join(out, "api"), os.path.join(out, "lua")
    os.makedirs(api_dir, exist_ok=True)
    os.makedirs(lua_dir, exist_ok=True)
    for d in (api_dir, lua_dir):
        for old in os.listdir(d):
            if old.endswith((".md", ".lua")):
                os.remove(os.path.join(d, old))
    index = ["# Script API", "",
             "Every class, operation, field and constant scripts reach, one page per binding family.",
             "Generated from `bindings/*.pkg` by tools/elf-api-docs.py at build time.", "",
             "| family | module | classes |", "|---|---|---|"]
    for fam in reader.families:
        if not (fam.classes or fam.functions or fam.constants):
            continue
        write_markdown(fam, api_dir, resolve)
        write_lua(fam, lua_dir, known, resolve)
        names = ", ".join(c.name for c in fam.classes) or "(constants and functions)"
        index.append(f"| [{fam.name}]({fam.name}.md) | {fam.module} | {names} |")
    with open(os.path.join(api_dir, "README.md"), "w", encoding="utf-8") as f:
        f.write("\n".join(index) + "\n")
    with open(os.path.join(lua_dir, ".luarc.json"), "w", encoding="utf-8") as f:
        f.write('{\n  "runtime.version": "Lua 5.1",\n  "workspace.library": ["."],\n'
                '  "diagnostics.globals": []\n}\n')
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
