// Answers, for every text of the JSON array in the file named by the first argument, whether
// the reference validator accepts it as a CNPJ (numeric or alphanumeric); prints a JSON array of
// booleans in the same order.
import { readFileSync } from "node:fs";
import { isValidCnpj } from "@brazilian-utils/brazilian-utils";

const texts = JSON.parse(readFileSync(process.argv[2], "utf8"));
process.stdout.write(JSON.stringify(texts.map((t) => isValidCnpj(t, { version: 2 }))));
