;;;; Bytes from SBCL's own generator, seeded: sbcl --script noise.lisp SEED SIZE OUT

(let* ((args (cdr sb-ext:*posix-argv*))
       (state (sb-ext:seed-random-state (parse-integer (first args))))
       (bytes (make-array (parse-integer (second args)) :element-type '(unsigned-byte 8))))
  (dotimes (k (length bytes))
    (setf (aref bytes k) (random 256 state)))
  (with-open-file (out (third args) :direction :output :element-type '(unsigned-byte 8) :if-exists :supersede)
    (write-sequence bytes out)))
