#!/usr/bin/env python3
"""Writes the small JPEG fixtures of the graphics tests with libjpeg-turbo's cjpeg.

Run from anywhere; the files land beside this script. Each picture is made of values the tests
can check by eye: flat 16x16 quadrants sit on whole 8x8 blocks, so their colour survives coding.
"""
import pathlib
import subprocess

HERE = pathlib.Path(__file__).resolve().parent

RED, GREEN, BLUE, CREAM = (200, 30, 40), (30, 180, 60), (40, 60, 200), (240, 240, 230)


def quadrants(width, height):
    def colour(x, y):
        top, left = y < height // 2, x < width // 2
        return (RED if left else GREEN) if top else (BLUE if left else CREAM)
    return [[colour(x, y) for x in range(width)] for y in range(height)]


def gradient(width, height):
    return [[(x * 255 // (width - 1), y * 255 // (height - 1), 128) for x in range(width)]
            for y in range(height)]


def ppm(pixels):
    header = f"P6 {len(pixels[0])} {len(pixels)} 255\n".encode()
    return header + bytes(channel for row in pixels for pixel in row for channel in pixel)


def pgm(pixels):
    header = f"P5 {len(pixels[0])} {len(pixels)} 255\n".encode()
    return header + bytes(pixel[0] for row in pixels for pixel in row)


def cjpeg(name, image, *options):
    jpeg = subprocess.run(["cjpeg", *options], input=image, capture_output=True, check=True).stdout
    (HERE / name).write_bytes(jpeg)


cjpeg("flat-colours.jpg", ppm(quadrants(32, 32)), "-quality", "95", "-sample", "1x1")
cjpeg("progressive.jpg", ppm(gradient(40, 24)), "-quality", "90", "-progressive")
cjpeg("grey.jpg", pgm(gradient(24, 16)), "-quality", "90", "-grayscale")
cjpeg("arithmetic.jpg", ppm(quadrants(16, 16)), "-arithmetic")
