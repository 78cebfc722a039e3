# "random SEED COUNT OUT": R's generator's bytes; "repeat VALUE COUNT OUT":
# one byte value repeated.
args <- commandArgs(TRUE)
count <- as.integer(args[3])
bytes <- if (args[1] == "random") {
  set.seed(as.integer(args[2]))
  as.raw(sample.int(256L, count, replace = TRUE) - 1L)
} else {
  rep(as.raw(as.integer(args[2])), count)
}
writeBin(bytes, args[4])
