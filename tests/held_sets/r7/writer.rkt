#lang racket/base
;; Writes the bytes an item list names ("u32be 7", "f64le 2.5e+00",
;; "hex 6162", "zero 4", one a line) with integer->integer-bytes and
;; real->floating-point-bytes: racket writer.rkt ITEMS OUT
(require racket/file racket/string)

(define (hex->bytes text)
  (apply bytes (for/list ([k (in-range 0 (string-length text) 2)])
                 (string->number (substring text k (+ k 2)) 16))))

(define (number-bytes kind value)
  (define sized (> (string-length kind) 2))
  (define size (quotient (string->number (substring kind 1 (if sized (- (string-length kind) 2) (string-length kind)))) 8))
  (define big (and sized (string-suffix? kind "be")))
  (define number (string->number value))
  (cond [(char=? (string-ref kind 0) #\f) (real->floating-point-bytes (exact->inexact number) size big)]
        [(= size 1) (bytes (bitwise-and number 255))]
        [else (integer->integer-bytes number size (char=? (string-ref kind 0) #\i) big)]))

(define (item-bytes line)
  (define parts (string-split line))
  (cond [(null? parts) #""]
        [(string=? (car parts) "zero") (make-bytes (string->number (cadr parts)) 0)]
        [(string=? (car parts) "hex") (hex->bytes (cadr parts))]
        [else (number-bytes (car parts) (cadr parts))]))

(define args (current-command-line-arguments))
(call-with-output-file (vector-ref args 1) #:exists 'truncate
  (lambda (out)
    (for ([line (in-list (file->lines (vector-ref args 0)))])
      (write-bytes (item-bytes line) out))))
