#!/usr/bin/env ruby
# A third held-out set for the field inference, written by Ruby's
# Array#pack: records of everyday domains (GPS fixes, market ticks, network
# flows, sensor readings, stock rows), the fields of each domain drawn in a
# random order, little- or big-endian, aligned as C would or packed, after a
# header of random length. The truth is the layout this script packs.
#
#   make_ruby_domains.rb OUT_DIR [COUNT] [SEED]
require 'fileutils'

out = ARGV[0] or abort 'usage: make_ruby_domains.rb OUT_DIR [COUNT] [SEED]'
count = (ARGV[1] || 80).to_i
rng = Random.new((ARGV[2] || 77).to_i)
FileUtils.mkdir_p(File.join(out, 'files'))

INT = { 'u8' => ['C', 1], 'i8' => ['c', 1], 'u16' => ['S', 2], 'i16' => ['s', 2],
        'u32' => ['L', 4], 'i32' => ['l', 4], 'u64' => ['Q', 8], 'i64' => ['q', 8],
        'f32' => ['e', 4], 'f64' => ['E', 8] }.freeze
SYMBOLS = %w[ACME BOLT CRUX DYNA ECHO FLUX GRIT HALO IONX JADE KILN LUMA].freeze

# name => [type, role, value generator taking (i, state)]
def domain(name, rng)
  case name
  when :gps
    { 'time' => ['u32', 'time', ->(i, s) { s[:t] += 1 + rng.rand(4) }],
      'lat' => ['i32', '-', ->(i, s) { (s[:lat] += rng.rand(-300..300)) }],
      'lon' => ['i32', '-', ->(i, s) { (s[:lon] += rng.rand(-300..300)) }],
      'alt' => ['i16', '-', ->(i, s) { 120 + rng.rand(-40..40) }],
      'speed' => ['f32', '-', ->(i, s) { (rng.rand * 30).round(2) }],
      'sats' => ['u8', 'enum', ->(i, s) { [4, 5, 6, 7, 8, 9].sample(random: rng) }],
      'fix' => ['u8', 'enum', ->(i, s) { [0, 1, 2].sample(random: rng) }] }
  when :ticks
    { 'millis' => ['i64', 'time', ->(i, s) { s[:ms] += rng.rand(1..900) }],
      'price' => ['f64', '-', ->(i, s) { (s[:px] *= 1 + (rng.rand - 0.5) / 500).round(2) }],
      'volume' => ['u32', '-', ->(i, s) { 100 * rng.rand(1..500) }],
      'symbol' => ['text8', '-', ->(i, s) { SYMBOLS.sample(random: rng) }],
      'side' => ['u8', 'enum', ->(i, s) { rng.rand(2) }],
      'seq' => ['u64', 'counter', ->(i, s) { 7_000_000 + i }] }
  when :flows
    { 'src' => ['ipv4', '-', ->(i, s) { 0x0A000000 + rng.rand(65_536) }],
      'dst' => ['ipv4', '-', ->(i, s) { 0xC0A80000 + rng.rand(256) }],
      'sport' => ['u16', '-', ->(i, s) { rng.rand(1024..65_535) }],
      'dport' => ['u16', 'enum', ->(i, s) { [22, 53, 80, 443, 8080].sample(random: rng) }],
      'proto' => ['u8', 'enum', ->(i, s) { [6, 17].sample(random: rng) }],
      'bytes' => ['u64', '-', ->(i, s) { rng.rand(40..5_000_000) }],
      'start' => ['u32', 'time', ->(i, s) { s[:t] += rng.rand(0..3) }] }
  when :sensor
    { 'id' => ['u16', 'enum', ->(i, s) { [101, 102, 117, 230].sample(random: rng) }],
      'seq' => ['u32', 'counter', ->(i, s) { 1 + i }],
      'temp' => ['i16', '-', ->(i, s) { (215 + 30 * Math.sin(i / 20.0)).to_i + rng.rand(-3..3) }],
      'humidity' => ['u8', '-', ->(i, s) { 40 + rng.rand(30) }],
      'battery' => ['u16', '-', ->(i, s) { 3300 - i / 4 - rng.rand(5) }],
      'status' => ['u8', 'flags', ->(i, s) { (rng.rand < 0.3 ? 1 : 0) | (rng.rand < 0.1 ? 4 : 0) | (rng.rand < 0.6 ? 64 : 0) }],
      'reading' => ['f64', '-', ->(i, s) { 1013.25 + rng.rand * 8 - 4 }] }
  else # stock
    { 'sku' => ['u32', 'counter', ->(i, s) { 500_000 + 3 * i }],
      'name' => ['text16', '-', ->(i, s) { "#{%w[oak ash elm fir yew].sample(random: rng)} #{%w[board beam post rail].sample(random: rng)}" }],
      'qty' => ['i32', '-', ->(i, s) { rng.rand(-20..900) }],
      'cost' => ['f32', '-', ->(i, s) { (rng.rand * 90 + 1).round(2) }],
      'aisle' => ['u8', 'enum', ->(i, s) { rng.rand(1..6) }],
      'updated' => ['i64', 'time', ->(i, s) { (1_600_000_000 + rng.rand(40_000_000)) * 1_000_000 }] }
  end
end

def size_of(type)
  return 4 if type == 'ipv4'
  return type.delete('text').to_i if type.start_with?('text')
  INT[type][1]
end

lines = ["#file\tlength\toffset\tkind\tmade_by\tfields"]
count.times do |index|
  name = %i[gps ticks flows sensor stock].sample(random: rng)
  fields = domain(name, rng).to_a.shuffle(random: rng)
  big = rng.rand < 0.5
  aligned = rng.rand < 0.6
  layout = [] # [start, size, truth type, role, pack directive, generator]
  at = 0
  fields.each do |_, (type, role, gen)|
    size = size_of(type)
    if aligned && !type.start_with?('text') && at % size != 0
      pad = size - at % size
      layout << [at, pad, 'const', '-', "x#{pad}", nil]
      at += pad
    end
    if type.start_with?('text')
      layout << [at, size, 'text', role, "a#{size}", gen]
    elsif type == 'ipv4'
      layout << [at, 4, 'u32be', role, 'N', gen] # network order whatever the rest
    else
      letter, = INT[type]
      directive = size == 1 ? letter : letter + (big ? '>' : '<')
      directive = big ? { 'e' => 'g', 'E' => 'G' }[letter] : letter if type.start_with?('f')
      suffix = size == 1 ? '' : (big ? 'be' : 'le')
      layout << [at, size, type + suffix, role, directive, gen]
    end
    at += size
  end
  if aligned
    widest = layout.map { |f| f[2].start_with?('text') || f[2] == 'const' ? 1 : f[1] }.max
    if at % widest != 0
      pad = widest - at % widest
      layout << [at, pad, 'const', '-', "x#{pad}", nil]
      at += pad
    end
  end
  length = at
  header = [0, rng.rand(20..500)].sample(random: rng)
  records = rng.rand(60..[61, [1500, (63_000 - header) / length].min].max)
  state = { t: 1_650_000_000 + rng.rand(50_000_000), ms: 1_700_000_000_000 + rng.rand(10**10),
            lat: 480_000_000 + rng.rand(10**6), lon: 110_000_000 + rng.rand(10**6), px: 20 + rng.rand(300) }
  template = layout.map { |f| f[4] }.join
  bytes = Random.new(index).bytes(header)
  records.times do |i|
    values = layout.reject { |f| f[5].nil? }.map { |f| f[5].call(i, state) }
    bytes << values.pack(template)
  end
  file = format('ruby_%s_%03d.bin', name, index)
  File.binwrite(File.join(out, 'files', file), bytes)
  truth = layout.map { |f| "#{f[0]}:#{f[1]}:#{f[2]}:#{f[3]}" }.join(',')
  lines << [file, length, header, 'struct',
            "ruby pack, #{name}, #{aligned ? 'aligned' : 'packed'}, #{big ? 'big' : 'little'}-endian",
            truth].join("\t")
end
File.write(File.join(out, 'manifest.tsv'), lines.join("\n") + "\n")
