# Writes the items of a plan read from standard input, one per line
# ("TYPE VALUE", "text N|S SIZE WORDS", "zeros SIZE", "bytes HEX"), each
# through Tcl's binary format.
set formats {u8 c i8 c u16le s i16le s u16be S i16be S u32le i i32le i u32be I i32be I
             u64le w i64le w u64be W i64be W f32le r f32be R f64le q f64be Q}
set out [open [lindex $argv 0] wb]
fconfigure stdin -translation lf
while {[gets stdin line] >= 0} {
    set type [lindex [split $line " "] 0]
    set value [string range $line [expr {[string length $type] + 1}] end]
    switch -- $type {
        text {
            regexp {^text (N|S) ([0-9]+) ?(.*)$} $line -> pad size words
            puts -nonewline $out [binary format [expr {$pad eq "S" ? "A" : "a"}]$size $words]
        }
        zeros { puts -nonewline $out [binary format x$value] }
        bytes { puts -nonewline $out [binary format H* $value] }
        default { puts -nonewline $out [binary format [dict get $formats $type] $value] }
    }
}
close $out
