// Creates a dBase table with the dbffile package from a plan on standard
// input: {"version": 3, "fields": [{name, type, size, decimalPlaces}],
// "records": [{name: value}]}, dates as YYYY-MM-DD.
'use strict';
const fs = require('fs');
const { DBFFile } = require('dbffile');

async function main() {
  const plan = JSON.parse(fs.readFileSync(0, 'utf8'));
  const dates = plan.fields.filter((f) => f.type === 'D').map((f) => f.name);
  const records = plan.records.map((r) => {
    const out = { ...r };
    for (const name of dates) out[name] = new Date(`${r[name]}T00:00:00Z`);
    return out;
  });
  const dbf = await DBFFile.create(process.argv[2], plan.fields, { fileVersion: plan.version });
  await dbf.appendRecords(records);
}

main().catch((error) => {
  console.error(error.message);
  process.exit(1);
});
