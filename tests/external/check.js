// Reads Gerber and Excellon files with the tracespace parsers and reports every warning.
// Usage: node check.js FILE...   Exit 0 when no file gave a warning (but the %LN one, see below),
// 1 when one did, 2 when a file could not be read at all.
'use strict'
const fs = require('fs')
const gerberParser = require('gerber-parser')
const gerberToSvg = require('gerber-to-svg')

// The default (classic) output is allowed what its dialect implies: the deprecated layer-name
// command in Gerber files, and drill files that name neither the zero suppression nor the digit
// split. Modern output (FS 4.6, FILE_FORMAT) is allowed nothing.
function allowedFor(text) {
  const modern = /%FSLAX46Y46\*%/.test(text) || /;FILE_FORMAT=/.test(text)
  if (modern) return () => false
  return (w) => /block "%LN/.test(w.message) || /zero suppression missing|notation not set/.test(w.message)
}

function parse(file) {
  return new Promise((resolve) => {
    const warnings = []
    const parser = gerberParser()
    parser.on('warning', (w) => warnings.push(w))
    parser.on('error', (e) => warnings.push({message: 'error: ' + e.message, line: e.line}))
    parser.on('data', () => {})
    parser.on('end', () => resolve({warnings, filetype: parser.format.filetype}))
    fs.createReadStream(file).pipe(parser)
  })
}

function render(file) {
  return new Promise((resolve) => {
    const warnings = []
    const converter = gerberToSvg(fs.createReadStream(file), {id: 'x'}, (err, svg) => {
      if (err) warnings.push({message: 'error: ' + err.message})
      resolve({warnings, svg: svg || ''})
    })
    converter.on('warning', (w) => warnings.push(w))
  })
}

async function main() {
  let bad = 0
  for (const file of process.argv.slice(2)) {
    if (!fs.existsSync(file)) {
      console.log(`${file}: missing`)
      process.exit(2)
    }
    const allowed = allowedFor(fs.readFileSync(file, 'latin1'))
    const p = await parse(file)
    const r = await render(file)
    for (const w of [...p.warnings, ...r.warnings]) {
      const ok = allowed(w)
      if (!ok) bad++
      console.log(`${file}: ${ok ? 'allowed ' : ''}warning: ${w.message}${w.line != null ? ' (line ' + w.line + ')' : ''}`)
    }
    console.log(`${file}: ${p.filetype}, ${r.svg.length} bytes of SVG`)
  }
  process.exit(bad ? 1 : 0)
}

main()
