# Reads a tab-separated table whose second line names each column's class
# (character, integer, numeric, logical, Date) and writes it as a dBase
# table with foreign::write.dbf.
library(foreign)
args <- commandArgs(TRUE)
classes <- strsplit(readLines(args[1], n = 2)[2], "\t", fixed = TRUE)[[1]]
table <- read.delim(args[1], skip = 2, header = FALSE, colClasses = ifelse(classes == "Date", "character", classes),
                    quote = "", na.strings = "NA", stringsAsFactors = FALSE, strip.white = FALSE)
names(table) <- strsplit(readLines(args[1], n = 1), "\t", fixed = TRUE)[[1]]
for (k in which(classes == "Date")) table[[k]] <- as.Date(table[[k]])
write.dbf(table, args[2])
