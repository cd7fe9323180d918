#!/usr/bin/env python3
"""Consistency check of the demo seed files: run it after editing any of them.

    python3 erp_standin/seed/check_seed.py

Checks that every city code exists, that each postal code lies in its city's
state range (the module refuses a location whose city and CEP disagree on the
state), that CNPJs carry correct check digits and that exactly one location is
the default. Exits non-zero and lists every problem found.
"""
import csv
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

# First two digits of an IBGE municipality code name its state.
UF_BY_IBGE_PREFIX = {
    "11": "RO", "12": "AC", "13": "AM", "14": "RR", "15": "PA", "16": "AP", "17": "TO",
    "21": "MA", "22": "PI", "23": "CE", "24": "RN", "25": "PB", "26": "PE", "27": "AL",
    "28": "SE", "29": "BA", "31": "MG", "32": "ES", "33": "RJ", "35": "SP", "41": "PR",
    "42": "SC", "43": "RS", "50": "MS", "51": "MT", "52": "GO", "53": "DF",
}

# Postal-code ranges of each state (first five digits, inclusive).
CEP_RANGES = {
    "SP": [(1000, 19999)], "RJ": [(20000, 28999)], "ES": [(29000, 29999)],
    "MG": [(30000, 39999)], "BA": [(40000, 48999)], "SE": [(49000, 49999)],
    "PE": [(50000, 56999)], "AL": [(57000, 57999)], "PB": [(58000, 58999)],
    "RN": [(59000, 59999)], "CE": [(60000, 63999)], "PI": [(64000, 64999)],
    "MA": [(65000, 65999)], "PA": [(66000, 68899)], "AP": [(68900, 68999)],
    "AM": [(69000, 69299), (69400, 69899)], "RR": [(69300, 69399)],
    "AC": [(69900, 69999)], "DF": [(70000, 72799), (73000, 73699)],
    "GO": [(72800, 72999), (73700, 76799)], "RO": [(76800, 76999)],
    "TO": [(77000, 77999)], "MT": [(78000, 78899)], "MS": [(79000, 79999)],
    "PR": [(80000, 87999)], "SC": [(88000, 89999)], "RS": [(90000, 99999)],
}


def cnpj_check_digits(first12):
    """The two check digits of a CNPJ from its first twelve digits."""
    digits = [int(c) for c in first12]
    for weights in ((5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2),
                    (6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2)):
        r = sum(d * w for d, w in zip(digits, weights)) % 11
        digits.append(0 if r < 2 else 11 - r)
    return "".join(str(d) for d in digits[12:])


def read(name, header):
    with open(os.path.join(HERE, name), encoding="utf-8", newline="") as f:
        rows = list(csv.reader(f, delimiter=";"))
    if not rows or rows[0] != header:
        raise SystemExit(f"{name}: header must be {';'.join(header)}")
    return [(i + 2, row) for i, row in enumerate(rows[1:])]


def main():
    problems = []

    def bad(name, line, text):
        problems.append(f"{name}:{line}: {text}")

    municipios = {}
    last_uf = ""
    for line, row in read("municipios.csv", ["ibge", "nome", "uf"]):
        if len(row) != 3:
            bad("municipios.csv", line, "expected 3 fields")
            continue
        ibge, nome, uf = row
        if not re.fullmatch(r"\d{7}", ibge):
            bad("municipios.csv", line, f"IBGE code {ibge!r} is not 7 digits")
        elif UF_BY_IBGE_PREFIX.get(ibge[:2]) != uf:
            bad("municipios.csv", line, f"IBGE code {ibge} does not belong to {uf}")
        if not nome or nome != nome.strip():
            bad("municipios.csv", line, f"bad name {nome!r}")
        if ibge in municipios:
            bad("municipios.csv", line, f"duplicate IBGE code {ibge}")
        if uf < last_uf:
            bad("municipios.csv", line, "not sorted by UF")
        last_uf = uf
        municipios[ibge] = (nome, uf)
    if len(municipios) < 5570:
        problems.append(f"municipios.csv: only {len(municipios)} municipalities")

    ceps = {}
    for line, row in read("ceps.csv", ["cep", "logradouro", "ibge"]):
        if len(row) != 3:
            bad("ceps.csv", line, "expected 3 fields")
            continue
        cep, logradouro, ibge = row
        if not re.fullmatch(r"\d{5}-\d{3}", cep):
            bad("ceps.csv", line, f"CEP {cep!r} is not 00000-000")
            continue
        if cep in ceps:
            bad("ceps.csv", line, f"duplicate CEP {cep}")
        if not logradouro.strip():
            bad("ceps.csv", line, "empty street")
        if ibge not in municipios:
            bad("ceps.csv", line, f"IBGE code {ibge} is not in municipios.csv")
            continue
        uf = municipios[ibge][1]
        prefix = int(cep[:5])
        if not any(lo <= prefix <= hi for lo, hi in CEP_RANGES[uf]):
            bad("ceps.csv", line, f"CEP {cep} is outside the ranges of {uf}")
        ceps[cep] = ibge
    if len({municipios[i][1] for i in ceps.values()}) < 10:
        problems.append("ceps.csv: fewer than 10 states")

    header = ["descricao", "endereco", "numero", "bairro", "cep", "ibge", "cnpj",
              "contato", "telefone", "padrao"]
    defaults = 0
    for line, row in read("locais.csv", header):
        if len(row) != len(header):
            bad("locais.csv", line, f"expected {len(header)} fields")
            continue
        loc = dict(zip(header, row))
        for field in ("descricao", "endereco", "numero", "bairro", "contato", "telefone"):
            if not loc[field].strip():
                bad("locais.csv", line, f"empty {field}")
        if loc["cep"] not in ceps:
            bad("locais.csv", line, f"CEP {loc['cep']} is not in ceps.csv")
        elif ceps[loc["cep"]] != loc["ibge"]:
            bad("locais.csv", line, f"CEP {loc['cep']} belongs to {ceps[loc['cep']]}, not {loc['ibge']}")
        cnpj = loc["cnpj"]
        if cnpj:
            digits = re.sub(r"\D", "", cnpj)
            if not re.fullmatch(r"\d{2}\.\d{3}\.\d{3}/\d{4}-\d{2}", cnpj):
                bad("locais.csv", line, f"CNPJ {cnpj} is not 00.000.000/0000-00")
            elif cnpj_check_digits(digits[:12]) != digits[12:]:
                bad("locais.csv", line, f"CNPJ {cnpj} has wrong check digits")
        if not re.fullmatch(r"\(\d{2}\) \d{4,5}-\d{4}", loc["telefone"]):
            bad("locais.csv", line, f"phone {loc['telefone']!r} is not (00) 0000-0000")
        if loc["padrao"] not in ("0", "1"):
            bad("locais.csv", line, "padrao must be 0 or 1")
        defaults += loc["padrao"] == "1"
    if defaults != 1:
        problems.append(f"locais.csv: {defaults} default locations, expected exactly 1")

    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        return 1
    print(f"seed files consistent: {len(municipios)} municipalities, {len(ceps)} postal codes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
