-- Writes the bytes an item list names ("u32be 7", "f64le 2.5e+00",
-- "hex 6162", "zero 4", "fill 65 300", one a line) with ByteString
-- builders: Writer ITEMS OUT
import qualified Data.ByteString as BS
import qualified Data.ByteString.Builder as B
import Numeric (readHex)
import System.Environment (getArgs)
import System.IO (IOMode (WriteMode), withBinaryFile)

item :: [String] -> B.Builder
item ["zero", n] = B.byteString (BS.replicate (read n) 0)
item ["fill", v, n] = B.byteString (BS.replicate (read n) (fromInteger (read v)))
item ["hex", h] = mconcat (map (B.word8 . fst . head . readHex) (pairs h))
item [kind, v] = number kind v
item _ = mempty

pairs :: String -> [String]
pairs (a : b : rest) = [a, b] : pairs rest
pairs _ = []

number :: String -> String -> B.Builder
number kind v = case kind of
  "u8" -> B.word8 (fromInteger whole)
  "i8" -> B.int8 (fromInteger whole)
  "u16le" -> B.word16LE (fromInteger whole)
  "u16be" -> B.word16BE (fromInteger whole)
  "i16le" -> B.int16LE (fromInteger whole)
  "i16be" -> B.int16BE (fromInteger whole)
  "u32le" -> B.word32LE (fromInteger whole)
  "u32be" -> B.word32BE (fromInteger whole)
  "i32le" -> B.int32LE (fromInteger whole)
  "i32be" -> B.int32BE (fromInteger whole)
  "u64le" -> B.word64LE (fromInteger whole)
  "u64be" -> B.word64BE (fromInteger whole)
  "i64le" -> B.int64LE (fromInteger whole)
  "i64be" -> B.int64BE (fromInteger whole)
  "f32le" -> B.floatLE (realToFrac real)
  "f32be" -> B.floatBE (realToFrac real)
  "f64le" -> B.doubleLE real
  "f64be" -> B.doubleBE real
  _ -> error ("unknown item " ++ kind)
  where
    whole = read v :: Integer
    real = read v :: Double

main :: IO ()
main = do
  [items, out] <- getArgs
  listing <- readFile items
  withBinaryFile out WriteMode (\h -> B.hPutBuilder h (foldMap (item . words) (lines listing)))
