# Files without records from Tcl:
#   squeeze.tcl gzip|deflate|compress IN OUT   zlib output of a file
#   squeeze.tcl repeat BYTE COUNT OUT          one byte value repeated
#   squeeze.tcl nearzero COUNT SEED OUT        zeros with a few marks
set mode [lindex $argv 0]
proc save {path data} {
    set out [open $path wb]
    puts -nonewline $out $data
    close $out
}
switch -- $mode {
    gzip - deflate - compress {
        set in [open [lindex $argv 1] rb]
        set data [read $in]
        close $in
        if {$mode eq "gzip"} {
            save [lindex $argv 2] [zlib gzip $data -level 9]
        } else {
            save [lindex $argv 2] [zlib $mode $data 9]
        }
    }
    repeat {
        save [lindex $argv 3] [string repeat [binary format c [lindex $argv 1]] [lindex $argv 2]]
    }
    nearzero {
        set count [lindex $argv 1]
        expr {srand([lindex $argv 2])}
        set data [binary format x$count]
        for {set i 0} {$i < 1 + int(rand() * 6)} {incr i} {
            set at [expr {int(rand() * ($count - 8))}]
            set mark [binary format cI [expr {int(rand() * 255)}] [expr {int(rand() * 1e9)}]]
            set data [string replace $data $at [expr {$at + 4}] $mark]
        }
        save [lindex $argv 3] $data
    }
}
