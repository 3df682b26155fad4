// The game's words and the lengths of its sounds as the build took them from the game itself
// (facts.json, written by the game-facts tool; ctest names it in MOLVENTARIK_FACTS), so that no
// browser test or benchmark writes them again. Named as JavaScript names things: press_a_key is
// pressAKey.

import fs from 'node:fs';

const camelCase = (name) => name.replace(/_(\w)/g, (_, letter) => letter.toUpperCase());

// A run that also starts shell scripts may name their facts.sh: facts.json is beside it.
export function gameFacts(named = process.env.MOLVENTARIK_FACTS) {
    const file = named?.replace(/\.sh$/, '.json');
    if (!file || !fs.existsSync(file))
        throw new Error(`the game's facts are missing: MOLVENTARIK_FACTS='${file ?? ''}' (ctest names the build's facts.json)`);
    return Object.fromEntries(Object.entries(JSON.parse(fs.readFileSync(file, 'utf8'))).map(([name, value]) => [camelCase(name), value]));
}
