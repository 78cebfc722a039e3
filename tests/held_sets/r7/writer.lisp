;;;; Writes the bytes an item list names ("u32be 7", "f64le 2.5e+00",
;;;; "hex 6162", "zero 4", one a line) into an (unsigned-byte 8) vector,
;;;; then the vector to a file: sbcl --script writer.lisp ITEMS OUT

(defun put-integer (bytes value size big)
  (let ((bits (ldb (byte (* 8 size) 0) value)))
    (dotimes (k size)
      (vector-push-extend (ldb (byte 8 (* 8 (if big (- size 1 k) k))) bits) bytes))))

(defun float-bits (value size)
  (if (= size 4)
      (sb-kernel:single-float-bits (coerce value 'single-float))
      (let ((d (coerce value 'double-float)))
        (logior (ash (ldb (byte 32 0) (sb-kernel:double-float-high-bits d)) 32)
                (sb-kernel:double-float-low-bits d)))))

(defun words (line)
  (let ((space (position #\Space line)))
    (if space
        (values (subseq line 0 space) (subseq line (1+ space)))
        (values line ""))))

(defun put-item (bytes line)
  (multiple-value-bind (kind value) (words line)
    (cond ((string= kind "zero")
           (dotimes (k (parse-integer value)) (vector-push-extend 0 bytes)))
          ((string= kind "hex")
           (loop for k from 0 below (length value) by 2
                 do (vector-push-extend (parse-integer value :start k :end (+ k 2) :radix 16) bytes)))
          ((string= kind "") nil)
          (t
           (let* ((sized (> (length kind) 2))
                  (size (/ (parse-integer kind :start 1 :end (if sized (- (length kind) 2) (length kind))) 8))
                  (big (and sized (string= (subseq kind (- (length kind) 2)) "be")))
                  (number (let ((*read-default-float-format* 'double-float)) (read-from-string value))))
             (put-integer bytes (if (char= (char kind 0) #\f) (float-bits number size) number) size big))))))

(let ((bytes (make-array 0 :element-type '(unsigned-byte 8) :adjustable t :fill-pointer 0))
      (args (cdr sb-ext:*posix-argv*)))
  (with-open-file (items (first args))
    (loop for line = (read-line items nil) while line do (put-item bytes line)))
  (with-open-file (out (second args) :direction :output :element-type '(unsigned-byte 8) :if-exists :supersede)
    (write-sequence bytes out)))
