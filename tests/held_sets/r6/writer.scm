;; Writes the items listed one a line in OPS ("u32le 7", "f64be 2.5e+00",
;; "hex 6162", "zero 12") to OUT through bytevector setters.
(use-modules (ice-9 rdelim) (ice-9 binary-ports) (rnrs bytevectors))

(define (order kind)
  (if (string-suffix? "be" kind) (endianness big) (endianness little)))

(define (hex-bytes v)
  (let ((bv (make-bytevector (quotient (string-length v) 2) 0)))
    (do ((i 0 (+ i 1))) ((= i (bytevector-length bv)) bv)
      (bytevector-u8-set! bv i (string->number (substring v (* 2 i) (+ 2 (* 2 i))) 16)))))

(define (item kind v)
  (let* ((base (if (or (string-suffix? "le" kind) (string-suffix? "be" kind))
                   (substring kind 0 (- (string-length kind) 2))
                   kind))
         (width (assoc-ref '(("u8" . 1) ("i8" . 1) ("u16" . 2) ("i16" . 2) ("u32" . 4) ("i32" . 4)
                             ("u64" . 8) ("i64" . 8) ("f32" . 4) ("f64" . 8))
                           base)))
    (cond
     ((string=? kind "hex") (hex-bytes v))
     ((string=? kind "zero") (make-bytevector (string->number v) 0))
     ((not width) (error "unknown item" kind))
     (else
      (let ((bv (make-bytevector width 0)) (n (string->number v)))
        (cond
         ((string=? base "f32") (bytevector-ieee-single-set! bv 0 n (order kind)))
         ((string=? base "f64") (bytevector-ieee-double-set! bv 0 n (order kind)))
         ((string-prefix? "u" base) (bytevector-uint-set! bv 0 n (order kind) width))
         (else (bytevector-sint-set! bv 0 n (order kind) width)))
        bv)))))

(let ((ops (open-input-file (cadr (command-line))))
      (out (open-file (caddr (command-line)) "wb")))
  (let loop ((line (read-line ops)))
    (unless (eof-object? line)
      (let ((parts (string-split line #\space)))
        (put-bytevector out (item (car parts) (if (null? (cdr parts)) "" (cadr parts)))))
      (loop (read-line ops))))
  (close-port out))
