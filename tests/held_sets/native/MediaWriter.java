// Pictures through javax.imageio, sound through javax.sound.sampled, and
// files without records (GZIPOutputStream, Deflater, seeded random bytes),
// for the record-length set:
//   bmp W H TYPE SEED OUT      TYPE: bgr, gray, rgb, 565
//   raw W H SEED OUT           the 3-byte BGR raster as it is in memory
//   sound FORMAT CH BITS RATE FRAMES SEED OUT   FORMAT: WAVE, AU, AIFF
//   gzip IN OUT | deflate LEVEL IN OUT | random BYTES SEED OUT
import java.awt.Color;
import java.awt.Font;
import java.awt.GradientPaint;
import java.awt.Graphics2D;
import java.awt.image.BufferedImage;
import java.awt.image.DataBufferByte;
import java.io.ByteArrayInputStream;
import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Random;
import java.util.SplittableRandom;
import java.util.zip.Deflater;
import java.util.zip.DeflaterOutputStream;
import java.util.zip.GZIPOutputStream;
import javax.imageio.ImageIO;
import javax.sound.sampled.AudioFileFormat;
import javax.sound.sampled.AudioFormat;
import javax.sound.sampled.AudioInputStream;
import javax.sound.sampled.AudioSystem;

public final class MediaWriter {
  private MediaWriter() {}

  private static BufferedImage picture(int width, int height, int type, long seed) {
    Random rng = new Random(seed);
    BufferedImage image = new BufferedImage(width, height, type);
    Graphics2D g = image.createGraphics();
    g.setPaint(new GradientPaint(0, 0, new Color(rng.nextInt(0xffffff)), width, height,
        new Color(rng.nextInt(0xffffff))));
    g.fillRect(0, 0, width, height);
    for (int i = rng.nextInt(30); i >= 0; i--) {
      g.setColor(new Color(rng.nextInt(0xffffff)));
      int x = rng.nextInt(width), y = rng.nextInt(height);
      switch (rng.nextInt(3)) {
        case 0 -> g.fillOval(x, y, 1 + rng.nextInt(width), 1 + rng.nextInt(height));
        case 1 -> g.drawLine(x, y, rng.nextInt(width), rng.nextInt(height));
        default -> {
          g.setFont(new Font(Font.SANS_SERIF, Font.BOLD, 8 + rng.nextInt(30)));
          g.drawString("record " + rng.nextInt(1000), x, y);
        }
      }
    }
    g.dispose();
    for (int i = width * height / (1 + rng.nextInt(40)); i > 0; i--)
      image.setRGB(rng.nextInt(width), rng.nextInt(height), rng.nextInt(0xffffff));
    return image;
  }

  private static byte[] sound(int channels, int bits, int rate, int frames, long seed, boolean unsigned,
      boolean big) {
    Random rng = new Random(seed);
    int bytes = bits / 8;
    byte[] data = new byte[frames * channels * bytes];
    double[] tones = {80 + rng.nextDouble() * 2000, 80 + rng.nextDouble() * 2000};
    double noise = rng.nextDouble() * 0.2, level = 0.2 + rng.nextDouble() * 0.7;
    long top = (1L << (bits - 1)) - 1;
    int at = 0;
    for (int f = 0; f < frames; f++) {
      for (int c = 0; c < channels; c++) {
        double t = (double) f / rate;
        double v = level * (0.6 * Math.sin(2 * Math.PI * tones[0] * (c + 1) * t)
            + 0.3 * Math.sin(2 * Math.PI * tones[1] * t) + noise * (rng.nextDouble() * 2 - 1));
        long s = Math.max(-top, Math.min(top, Math.round(v * top)));
        if (unsigned) s += top + 1;
        for (int b = 0; b < bytes; b++) {
          int shift = big ? 8 * (bytes - 1 - b) : 8 * b;
          data[at++] = (byte) (s >> shift);
        }
      }
    }
    return data;
  }

  private static void writeSound(String[] a) throws IOException {
    AudioFileFormat.Type type = switch (a[1]) {
      case "WAVE" -> AudioFileFormat.Type.WAVE;
      case "AU" -> AudioFileFormat.Type.AU;
      default -> AudioFileFormat.Type.AIFF;
    };
    int channels = Integer.parseInt(a[2]), bits = Integer.parseInt(a[3]);
    int rate = Integer.parseInt(a[4]), frames = Integer.parseInt(a[5]);
    boolean wave = a[1].equals("WAVE");
    boolean unsigned = wave && bits == 8;
    AudioFormat format = new AudioFormat(unsigned ? AudioFormat.Encoding.PCM_UNSIGNED
        : AudioFormat.Encoding.PCM_SIGNED, rate, bits, channels, channels * bits / 8, rate, !wave);
    byte[] data = sound(channels, bits, rate, frames, Long.parseLong(a[6]), unsigned, !wave);
    AudioInputStream in = new AudioInputStream(new ByteArrayInputStream(data), format, frames);
    AudioSystem.write(in, type, new File(a[7]));
  }

  public static void main(String[] a) throws IOException {
    switch (a[0]) {
      case "bmp" -> {
        int type = switch (a[3]) {
          case "gray" -> BufferedImage.TYPE_BYTE_GRAY;
          case "rgb" -> BufferedImage.TYPE_INT_RGB;
          case "565" -> BufferedImage.TYPE_USHORT_565_RGB;
          default -> BufferedImage.TYPE_3BYTE_BGR;
        };
        BufferedImage image = picture(Integer.parseInt(a[1]), Integer.parseInt(a[2]), type, Long.parseLong(a[4]));
        if (!ImageIO.write(image, "bmp", new File(a[5]))) throw new IOException("no BMP writer for " + a[3]);
      }
      case "raw" -> {
        BufferedImage image = picture(Integer.parseInt(a[1]), Integer.parseInt(a[2]),
            BufferedImage.TYPE_3BYTE_BGR, Long.parseLong(a[3]));
        Files.write(Path.of(a[4]), ((DataBufferByte) image.getRaster().getDataBuffer()).getData());
      }
      case "sound" -> writeSound(a);
      case "gzip" -> {
        try (OutputStream out = new GZIPOutputStream(new FileOutputStream(a[2]))) {
          out.write(Files.readAllBytes(Path.of(a[1])));
        }
      }
      case "deflate" -> {
        Deflater deflater = new Deflater(Integer.parseInt(a[1]));
        try (OutputStream out = new DeflaterOutputStream(new FileOutputStream(a[3]), deflater)) {
          out.write(Files.readAllBytes(Path.of(a[2])));
        }
      }
      case "random" -> {
        SplittableRandom rng = new SplittableRandom(Long.parseLong(a[2]));
        byte[] data = new byte[Integer.parseInt(a[1])];
        for (int i = 0; i < data.length; i++) data[i] = (byte) rng.nextInt(256);
        Files.write(Path.of(a[3]), data);
      }
      default -> throw new IllegalArgumentException("unknown mode " + a[0]);
    }
  }
}
