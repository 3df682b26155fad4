// The page's side of the contract with the game (host/web/site/contract.js) against the game's
// (host/web/PageContract.h, printed by page-contract).
// Usage: node contract.mjs PAGE_CONTRACT_TOOL CONTRACT_JS

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';

const [tool, contractFile] = process.argv.slice(2);
const game = JSON.parse(execFileSync(tool, { encoding: 'utf8' }));
// A module of constants only: loaded as it is, whatever this node makes of a .js file.
const page = await import(`data:text/javascript,${encodeURIComponent(fs.readFileSync(contractFile, 'utf8'))}`);
assert.deepEqual({ ...page }, game, 'the page and the game name different numbers');
for (const [name, value] of Object.entries(page))
    assert.ok(typeof value !== 'object' || Object.isFrozen(value), `${name} can be changed`);
console.log(`the page and the game agree on ${Object.keys(game).join(', ')}`);
