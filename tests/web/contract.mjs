// The numbers the page shares with the game, as the build writes them (contract-module): each
// group frozen, and every name that the page's scripts import from them there.
// Usage: node contract.mjs CONTRACT_MODULE_TOOL SITE_SOURCES

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const [tool, siteSources] = process.argv.slice(2);
const scratch = fs.mkdtempSync(path.join(process.env.TMPDIR || os.tmpdir(), 'molventarik-contract-'));
let contract;
try {
    execFileSync(tool, [path.join(scratch, 'contract.js')]);
    contract = fs.readFileSync(path.join(scratch, 'contract.js'), 'utf8');
} finally {
    fs.rmSync(scratch, { recursive: true, force: true });
}
// A module of constants only: loaded as it is, whatever this node makes of a .js file.
const page = await import(`data:text/javascript,${encodeURIComponent(contract)}`);
for (const [name, value] of Object.entries(page))
    assert.ok(typeof value !== 'object' || Object.isFrozen(value), `${name} can be changed`);

const imported = new Set();
for (const file of fs.readdirSync(siteSources).filter((name) => name.endsWith('.js'))) {
    const text = fs.readFileSync(path.join(siteSources, file), 'utf8');
    for (const [, names] of text.matchAll(/import\s*\{([^}]*)\}\s*from\s*'\.\/contract\.js'/g))
        names.split(',').map((name) => name.trim()).filter(Boolean).forEach((name) => imported.add(`${file}: ${name}`));
}
assert.ok(imported.size > 0, 'no script of the page imports the contract');
for (const entry of imported) {
    const name = entry.split(': ')[1];
    assert.ok(name in page, `${entry} is not among the numbers the game names`);
}
console.log(`the page's scripts import ${imported.size} names, all of them the game's: ${Object.keys(page).join(', ')}`);
