#!/usr/bin/env python3
"""Checks that the README's layer table, the folder tree and the CMake target graph agree.

    check_layers.py README.md <build>/layers.txt

layers.txt is written at configure time: one line per library, "<target> <folder> <links>".
Each library must sit in a folder of its own and be listed in the README's table under that
folder, with its name; each folder the table says a row links must really be below that row's
libraries in the target graph; and every library may link only libraries listed in rows above
its own (the table lists them bottom layer first).
"""
import re
import sys


def read_graph(path):
    graph = {}
    for line in open(path, encoding="utf-8"):
        parts = line.split()
        if not parts:
            continue
        name, folder = parts[0], parts[1]
        links = [l for l in (parts[2] if len(parts) > 2 else "").split(",") if l]
        graph[name] = {"folder": folder, "links": links}
    return graph


def table_rows(readme):
    """The rows of the layer table: (folders, target patterns, linked folders), in order."""
    rows = []
    in_table = False
    for line in open(readme, encoding="utf-8"):
        if line.startswith("| Folder | Target |"):
            in_table = True
            continue
        if not in_table:
            continue
        if not line.startswith("|"):
            break
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) < 4 or set(cells[0]) <= set("-"):
            continue
        folders = []
        for f in re.findall(r"`([^`]+)`", cells[0]):
            f = f.rstrip("/")
            # "platform/engines/sqlite/, postgres/" names siblings of the first folder.
            if folders and "/" not in f:
                f = folders[0].rsplit("/", 1)[0] + "/" + f
            folders.append(f)
        targets = [re.escape(t).replace(re.escape("<"), "<").replace(re.escape(">"), ">")
                   for t in re.findall(r"`([^`]+)`", cells[1])]
        targets = [re.sub(r"<[^>]+>", r"\\w+", t) for t in targets]
        links = [l.rstrip("/") for l in re.findall(r"`([^`]+)`", cells[3])]
        rows.append((folders, targets, links))
    return rows


def below(graph, name, seen=None):
    """Every library `name` links, directly or not."""
    seen = set() if seen is None else seen
    for link in graph.get(name, {}).get("links", []):
        # A platform part is linked through its interface name or its objects.
        link = re.sub(r"_obj$", "", link)
        if link in graph and link not in seen:
            seen.add(link)
            below(graph, link, seen)
    return seen


def main():
    readme, layers = sys.argv[1], sys.argv[2]
    raw = read_graph(layers)
    # Platform parts are declared as <name>_obj; their layer is the part's name.
    graph = {re.sub(r"_obj$", "", n): v for n, v in raw.items()}
    graph = {n: v for n, v in graph.items()
             if not v["folder"].startswith(("tests", "bench"))}
    rows = table_rows(readme)
    faults = []

    by_folder = {}
    for name, v in graph.items():
        by_folder.setdefault(v["folder"], []).append(name)
    for folder, names in by_folder.items():
        if len(names) > 1:
            faults.append(f"{folder}/ holds several libraries: {', '.join(sorted(names))}")

    row_of = {}
    for name, v in graph.items():
        found = [i for i, (folders, targets, _) in enumerate(rows)
                 if v["folder"] in folders]
        if not found:
            faults.append(f"{name} ({v['folder']}/) is not in the README's layer table")
            continue
        i = found[0]
        if not any(re.fullmatch(t, name) for t in rows[i][1]):
            faults.append(f"{name} is listed under {v['folder']}/ with another name")
        row_of[name] = i

    folder_names = {v["folder"]: n for n, v in graph.items()}
    for i, (folders, _, links) in enumerate(rows):
        names = [folder_names[f] for f in folders if f in folder_names]
        for link in links:
            if link not in folder_names:
                continue
            if not all(folder_names[link] in below(graph, n) for n in names):
                faults.append(f"the README says {', '.join(folders)} links {link}, "
                              "but the target graph does not")

    for name, i in row_of.items():
        for link in below(graph, name):
            j = row_of.get(link)
            if j is not None and j > i:
                faults.append(f"{name} links {link}, which the README lists above it")

    for f in faults:
        print("layers: " + f, file=sys.stderr)
    if faults:
        return 1
    print(f"layers: {len(graph)} libraries, {len(rows)} rows agree")
    return 0


if __name__ == "__main__":
    sys.exit(main())
